#pragma once
#include "tools/lessons/LessonPlan.h"

#include <QDialog>
#include <filesystem>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class TTeacherWindow;

// A level shown question by question as the child will see it, to page through before a lesson:
// the expression, the two boards of the question's picture and the answer the program expects;
// and «Сохранить лист…», the level as a printable PDF worksheet.
class TLessonView : public QDialog {
public:
    TLessonView(QWidget* parent, QString title, std::vector<TPlannedQuestion> plan,
                std::filesystem::path folder);

    void Show(int question); // from 0
    int Current() const { return current; }
    QString Expression() const;
    QString Answer() const;
    int CellsShown(int board) const; // board 0 or 1

private:
    void SaveSheet();

    QString title;
    std::vector<TPlannedQuestion> plan;
    std::filesystem::path folder;
    int current = 0;
    QLabel* position;
    QLabel* expression;
    QLabel* answer;
    std::vector<QLabel*> cells; // 12 of the first board, then 12 of the second
    QPushButton* back;
    QPushButton* next;
};

// «Показать урок…» in the window: the level the teacher picks of the task file in front, as the
// editor holds it now.
void ShowLessonIn(TTeacherWindow& window);
