#include "Centring.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

TCentring::TCentring(QWidget& window) : QObject(&window), window(window) {
    window.installEventFilter(this);
}

// The window manager may frame the window without moving it, so no single event tells that the
// frame is known: each event that can follow the framing looks again.
bool TCentring::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (!shown) {
            shown = true;
            if (QWindow* handle = window.windowHandle())
                handle->installEventFilter(this);
            Centre();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
    case QEvent::WindowActivate:
        if (shown && !framed && window.windowHandle() &&
            !window.windowHandle()->frameMargins().isNull()) {
            framed = true;
            window.windowHandle()->removeEventFilter(this);
            Centre();
        }
        break;
    default:
        break;
    }
    return false;
}

void TCentring::Centre() {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    window.move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                area.y() + std::max(0, (area.height() - outer.height()) / 2));
}
