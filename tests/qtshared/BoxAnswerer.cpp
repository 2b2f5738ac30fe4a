#include "tests/qtshared/BoxAnswerer.h"

#include <QApplication>
#include <QMessageBox>

TBoxAnswerer::TBoxAnswerer(std::function<void(QMessageBox&)> answer) : answer(std::move(answer)) {
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        seen = true;
        poll.stop();
        this->answer(*box);
    });
    poll.start();
}
