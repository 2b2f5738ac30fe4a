#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TLessonsModel;

// One task file of the lessons model as the teacher edits it: the text, the checker's findings
// beside it, what the teacher should know of the file and the save button. It holds no file and
// no rule: the model has the text and the findings, and this shows them.
class TTaskEditor : public QWidget {
public:
    // document: the model's index of the task file, in the menu's order
    TTaskEditor(QWidget* parent, TLessonsModel& model, int document);

    // Hands what is typed to the model at once rather than at the next pause.
    void Sync();
    // Throws as the model's Save does; a character CP1251 cannot hold is then shown.
    void Save();
    bool IsModified();
    void GoToLine(int line); // from 1

    int Document() const { return document; }
    QString Caption() const;
    QString TaskFile() const;
    QPlainTextEdit* Text() const { return text; }
    QListView* Findings() const { return findings; }
    // Called when the teacher asks to save; the window settles a change on disk.
    void SetSaveHandler(std::function<void()> handler) { saveAsked = std::move(handler); }

private:
    void ShowText();
    void ShowNote();
    void ShowMapped(); // the characters the model mapped, replaced in the text too

    TLessonsModel& model;
    int document;
    QPlainTextEdit* text;
    QListView* findings;
    QLabel* status;
    QPushButton* saveButton;
    QTimer* typing;     // hands the text to the model at a short pause
    bool typed = false; // since the model's text was last shown
    QString mappedNote;
    std::function<void()> saveAsked;
};
