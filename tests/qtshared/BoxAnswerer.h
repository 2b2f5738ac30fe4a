#pragma once
#include <QTimer>
#include <functional>

class QMessageBox;

// Answers the first application-modal box that opens while it lives, from inside the box's own
// loop, by running `answer` on it. Seen() tells whether a box was met.
class TBoxAnswerer {
public:
    explicit TBoxAnswerer(std::function<void(QMessageBox&)> answer);

    bool Seen() const { return seen; }

private:
    std::function<void(QMessageBox&)> answer;
    QTimer poll;
    bool seen = false;
};
