/*
 * Answers message boxes that block the caller, and reads single pixels. A timer started before the
 * box opens keeps firing inside the box's own event loop, which is how the answer gets in.
 */
#include "ModalProbe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <memory>

void WhenBoxOpens(std::function<void(QMessageBox&)> answer, bool* seen) {
    if (seen)
        *seen = false;
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, clock, answer, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            if (seen)
                *seen = true;
            // The timer stops before the answer runs, so an event loop started there cannot answer
            // twice.
            poll->deleteLater();
            poll->stop();
            answer(*box);
        } else if (clock->elapsed() > 2000) {
            poll->deleteLater();
            poll->stop();
        }
    });
    poll->start();
}

QColor PixelAt(QWidget& widget, QPoint point) {
    return widget.grab(QRect(point, QSize(1, 1))).toImage().pixelColor(0, 0);
}
