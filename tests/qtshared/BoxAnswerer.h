#pragma once
#include <QTimer>
#include <functional>

class QFileDialog;
class QMessageBox;

// Answers the first application-modal box that opens while it lives, from inside the box's own
// loop, by running `answer` on it: a message box, or a file dialog (Qt's own, as the teacher's
// window shows it). Seen() tells whether one was met.
class TBoxAnswerer {
public:
    explicit TBoxAnswerer(std::function<void(QMessageBox&)> answer);
    explicit TBoxAnswerer(std::function<void(QFileDialog&)> answer);

    bool Seen() const { return seen; }

private:
    template <class TBox> void AnswerFirst(std::function<void(TBox&)> answer);

    QTimer poll;
    bool seen = false;
};
