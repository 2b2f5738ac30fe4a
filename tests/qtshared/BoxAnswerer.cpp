/*
 * Polls with a timer that the modal box's own event loop keeps running, so the answer is given
 * while the code that opened the box still waits.
 */
#include "tests/qtshared/BoxAnswerer.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

TBoxAnswerer::TBoxAnswerer(std::function<void(QMessageBox&)> answer) {
    AnswerFirst(std::move(answer));
}

TBoxAnswerer::TBoxAnswerer(std::function<void(QFileDialog&)> answer) {
    AnswerFirst(std::move(answer));
}

template <class TBox> void TBoxAnswerer::AnswerFirst(std::function<void(TBox&)> answer) {
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [this, answer = std::move(answer)] {
        auto* box = qobject_cast<TBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        seen = true;
        // Stopped before the answer runs, or an event loop started inside it could fire the timer
        // again.
        poll.stop();
        answer(*box);
    });
    poll.start();
}
