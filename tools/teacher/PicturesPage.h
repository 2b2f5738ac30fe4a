#pragma once
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTreeView;
class TLessonsModel;

// The «Картинки» page: each level's questions by position with the picture the child sees there,
// a view over the lessons model's pictures, and the teacher's way to put a photo on a question or
// on the placeholder.
class TPicturesPage : public QWidget {
public:
    TPicturesPage(QWidget* parent, TLessonsModel& model);

    // Called with the question chosen (from 1), one past the longest level for the next question,
    // or 0 for the placeholder.
    void SetPutHandler(std::function<void(int)> handler) { put = std::move(handler); }
    QTreeView* Questions() const { return questions; }

private:
    void Chosen();

    TLessonsModel& model;
    QTreeView* questions;
    QLabel* explanation;
    QPushButton* putButton;
    QPushButton* nextButton;
    QPushButton* placeholderButton;
    std::function<void(int)> put;
};
