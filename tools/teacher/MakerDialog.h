#pragma once
#include "tools/lessons/QuestionRules.h"

#include <string>
#include <vector>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class TTeacherWindow;

// «Составить вопросы…»: the question maker's rules for one level of one operation, or for all three
// at once, as the teacher sets them. Its questions go into the level's text in the editor, where
// the teacher can change them, in one edit that one undo takes back; the checker then checks them
// as typed ones.
class TMakerDialog : public QDialog {
public:
    // text: the editor of the operation's task file, where the questions go.
    TMakerDialog(QWidget* parent, TOperation operation, QPlainTextEdit* text);

    // The levels' digits: "2" for one, "123" for all three, each made by the same rules.
    std::string Levels() const;
    TQuestionRules Rules() const;
    void SetLevels(const std::string& digits);
    void SetRules(const TQuestionRules& rules);
    // Makes the levels' questions and puts them into text. Returns what the child will see
    // differently from the teacher's numbers; throws TMakerError with the teacher's message.
    std::vector<std::string> MakeWith(std::uint64_t seed);
    // What the child will see differently, of the questions the dialog made when accepted.
    const std::vector<std::string>& Notes() const { return notes; }

private:
    void Make();

    TOperation operation;
    QPlainTextEdit* text;
    std::vector<std::string> notes;
    QComboBox* level;
    QSpinBox* count;
    QSpinBox* firstLow;
    QSpinBox* firstHigh;
    QCheckBox* table;
    QSpinBox* tableNumber;
    QSpinBox* secondLow;
    QSpinBox* secondHigh;
    QSpinBox* resultLow;
    QSpinBox* resultHigh;
    QComboBox* tens;
    QLabel* message;
};

// «Составить вопросы…» in the window: the dialog over the task file of the editor in front (the
// addition file when no editor is), its questions put in that editor's text.
void MakeQuestionsIn(TTeacherWindow& window);
