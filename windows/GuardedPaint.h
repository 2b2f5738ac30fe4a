#pragma once
#include <QColor>
#include <QPainter>
#include <QWidget>

// The mid-grey of a picture whose data cannot be decoded, which is also what a picture that
// cannot be drawn, for want of memory above all, draws as.
inline const QColor kUndrawable(128, 128, 128);

// Runs a paint handler's drawing on the widget so that nothing leaves the handler: a paint
// handler has no one to tell of a failure, and Qt's event loop must not see an exception.
template <typename TDraw> void GuardedPaint(QWidget& widget, TDraw&& draw) noexcept {
    try {
        QPainter painter(&widget);
        draw(painter);
    } catch (...) {
        try {
            QPainter painter(&widget);
            painter.fillRect(widget.rect(), kUndrawable);
        } catch (...) {
        }
    }
}
