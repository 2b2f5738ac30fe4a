#include "Centring.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

TCentring::TCentring(QWidget& window) : QObject(&window), window(window) {
    framing.setInterval(10);
    connect(&framing, &QTimer::timeout, this, [this] {
        try {
            LookForFrame();
        } catch (...) {
            framing.stop();
        }
    });
    window.installEventFilter(this);
}

// Centring is a courtesy: where it fails, for want of memory, the window stays where the window
// manager put it, and no exception leaves the event handler.
bool TCentring::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show) {
        window.removeEventFilter(this);
        try {
            Centre();
        } catch (...) {
            return false;
        }
        const QWindow* handle = window.windowHandle();
        if (handle && handle->frameMargins().isNull()) {
            sinceShown.start();
            framing.start();
        }
    }
    return false;
}

void TCentring::LookForFrame() {
    const QWindow* handle = window.windowHandle();
    if (handle && !handle->frameMargins().isNull()) {
        framing.stop();
        if (handle->frameGeometry().size() != centredSize) {
            Centre();
        }
    } else if (sinceShown.elapsed() > 2000) {
        framing.stop();
    }
}

// Through the QWindow: the widget keeps its own copy of the frame's size, refreshed only when
// the window moves, and a window manager may frame a window without moving it.
void TCentring::Centre() {
    QWindow* handle = window.windowHandle();
    const QScreen* screen = window.screen();
    if (!handle || !screen) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize outer = handle->frameGeometry().size();
    centredSize = outer;
    handle->setFramePosition({area.x() + std::max(0, (area.width() - outer.width()) / 2),
                              area.y() + std::max(0, (area.height() - outer.height()) / 2)});
}
