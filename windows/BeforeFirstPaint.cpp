#include "BeforeFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

TBeforeFirstPaint::TBeforeFirstPaint(QWidget& window, std::function<void()> task)
    : QObject(&window), window(window), task(std::move(task)) {
    window.installEventFilter(this);
}

// The show event comes before the window is mapped; its expose, after the window manager has
// framed and mapped it, is handled here before Qt draws the window for it.
bool TBeforeFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window && event->type() == QEvent::Show) {
        window.removeEventFilter(this);
        if (QWindow* handle = window.windowHandle()) {
            handle->installEventFilter(this);
        }
        QTimer::singleShot(0, this, [this] { Run(); });
    } else if (event->type() == QEvent::Expose && watched == window.windowHandle()) {
        Run();
    }
    return false;
}

void TBeforeFirstPaint::Run() {
    if (!task) {
        return;
    }
    if (QWindow* handle = window.windowHandle()) {
        handle->removeEventFilter(this);
    }
    const std::function<void()> once = std::move(task);
    task = nullptr;
    once();
}
