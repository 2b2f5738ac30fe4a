/*
 * Waits with one event filter, first on the widget for its show, then on its native window, which
 * is the one that gets the expose, and then queues the task.
 */
#include "AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

TAfterFirstPaint::TAfterFirstPaint(QWidget& window, QObject& owner, std::function<void()> task)
    : QObject(&owner), window(&window), task(std::move(task)) {
    if (window.windowHandle() && window.windowHandle()->isExposed()) {
        RunSoon();
    } else {
        window.installEventFilter(this);
    }
}

// The window is drawn as its first expose is handled; a timer of no delay runs after that.
bool TAfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    // The window may be gone before this object when the owner is something else.
    if (!window) {
        return false;
    }
    if (watched == window && event->type() == QEvent::Show) {
        window->removeEventFilter(this);
        if (QWindow* handle = window->windowHandle()) {
            handle->installEventFilter(this);
        }
    } else if (event->type() == QEvent::Expose && watched == window->windowHandle() &&
               window->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        RunSoon();
    }
    return false;
}

void TAfterFirstPaint::RunSoon() {
    // Having this as context drops the queued call if the owner is destroyed first.
    QTimer::singleShot(0, this, [this] { task(); });
}
