/*
 * Shows a planned level question by question in a dialog and can save it as a PDF worksheet.
 * ShowLessonIn picks the task file and the level, plans the questions from the model's text and
 * runs the dialog until it is closed. The paging buttons go through Show, which keeps the current
 * question in range and refills the labels from the plan. The cells of both boards lie in one
 * vector, the first board's before the second's, and Show and CellsShown count on that order.
 */
#include "LessonView.h"

#include "LessonsModel.h"
#include "TaskEditor.h"
#include "TeacherWindow.h"
#include "Worksheet.h"
#include "quiz/Boards.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

// Appends the new cells to the vector row by row, four to a row, so cell 5 lands in row 1, column
// 1. The layout makes the board the parent of its labels, so they are deleted with it.
QWidget* Board(std::vector<QLabel*>& cells) {
    auto* board = new QWidget;
    auto* grid = new QGridLayout(board);
    for (int cell = 0; cell < kOperandCells; ++cell) {
        auto* label = new QLabel;
        label->setFixedSize(kCellSide, kCellSide);
        label->setFrameShape(QFrame::Box);
        grid->addWidget(label, cell / 4, cell % 4);
        cells.push_back(label);
    }
    return board;
}

} // namespace

TLessonView::TLessonView(QWidget* parent, QString title, std::vector<TPlannedQuestion> plan,
                         std::filesystem::path folder)
    : QDialog(parent), title(std::move(title)), plan(std::move(plan)), folder(std::move(folder)),
      position(new QLabel), expression(new QLabel), answer(new QLabel),
      back(new QPushButton(QStringLiteral("◀ Назад"))),
      next(new QPushButton(QStringLiteral("Дальше ▶"))) {
    setObjectName(QStringLiteral("LessonView"));
    // The parameter of the same name was moved from in the initializer list, so the member has to
    // be read here.
    setWindowTitle(this->title);
    QFont large = expression->font();
    large.setPointSize(28);
    expression->setFont(large);
    auto* boards = new QHBoxLayout;
    boards->addWidget(Board(cells));
    boards->addWidget(Board(cells));
    auto* save = new QPushButton(QStringLiteral("Сохранить лист PDF…"));
    auto* close = new QPushButton(QStringLiteral("Закрыть"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(next);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(position);
    layout->addWidget(expression);
    layout->addLayout(boards);
    layout->addWidget(answer);
    layout->addLayout(buttons);
    connect(back, &QPushButton::clicked, this, [this] { Show(current - 1); });
    connect(next, &QPushButton::clicked, this, [this] { Show(current + 1); });
    connect(save, &QPushButton::clicked, this, [this] { SaveSheet(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    Show(0);
}

// A question out of range is clamped to the nearest one. With an empty plan current stays 0 and
// both buttons are off, as 0 + 1 < 0 is false.
void TLessonView::Show(int question) {
    const int count = static_cast<int>(plan.size());
    current = std::clamp(question, 0, std::max(0, count - 1));
    back->setEnabled(current > 0);
    next->setEnabled(current + 1 < count);
    if (plan.empty()) {
        position->setText(QStringLiteral("В уровне нет вопросов."));
        return;
    }
    const TPlannedQuestion& shown = plan[current];
    position->setText(QStringLiteral("Вопрос %1 из %2 (строка %3), картинка %4")
                          .arg(current + 1)
                          .arg(count)
                          .arg(shown.line)
                          .arg(QString::fromStdString(shown.picture)));
    expression->setText(QString::fromStdString(shown.expression));
    answer->setText(shown.answer ? QStringLiteral("Ответ: %1").arg(*shown.answer)
                                 : QStringLiteral("Программа не сможет задать этот вопрос: "
                                                  "см. находки проверки."));
    const QPixmap picture(
        QFile::decodeName(QByteArray::fromStdString((folder / shown.picture).string())));
    // With 12 cells to a board, operands 3 and 5 fill cells 0 to 2 and 12 to 16. An operand of 0
    // leaves its board empty, and one above 12 just fills it.
    for (int cell = 0; cell < 2 * kOperandCells; ++cell) {
        const std::int32_t operand = cell < kOperandCells ? shown.first : shown.second;
        const bool filled = cell % kOperandCells < operand;
        // The cell shows the picture from its corner, cut at its edges, as the program does.
        cells[cell]->setPixmap(filled ? picture : QPixmap());
        // CellsShown counts this flag and not the pixmaps, so the count holds even when the
        // picture could not be loaded.
        cells[cell]->setProperty("filled", filled);
    }
}

QString TLessonView::Expression() const { return expression->text(); }

QString TLessonView::Answer() const { return answer->text(); }

int TLessonView::CellsShown(int board) const {
    int shown = 0;
    for (int cell = 0; cell < kOperandCells; ++cell) {
        shown += cells[board * kOperandCells + cell]->property("filled").toBool() ? 1 : 0;
    }
    return shown;
}

void TLessonView::SaveSheet() {
    const QString pdf = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить лист"),
                                                     QDir::homePath() + "/" + title + ".pdf",
                                                     QStringLiteral("PDF (*.pdf)"));
    // The name is empty when the teacher cancels the dialog.
    if (!pdf.isEmpty()) {
        WriteWorksheet(pdf, title, plan, folder);
    }
}

void ShowLessonIn(TTeacherWindow& window) {
    // The tab before the editors gives -1 and is taken as the first task file; a tab after them is
    // taken as the last.
    const int document = std::clamp(window.Tabs()->currentIndex() - 1, 0, 3);
    TTaskEditor* editor = window.Editor(document);
    window.Tabs()->setCurrentWidget(editor);
    bool chosen = false;
    // The list is not editable, so the answer is one of these three strings and its first
    // character is the level's digit.
    const QString level = QInputDialog::getItem(
        &window, QStringLiteral("Показать урок"), QStringLiteral("Уровень:"),
        {QStringLiteral("1 уровень"), QStringLiteral("2 уровень"), QStringLiteral("3 уровень")}, 0,
        false, &chosen);
    if (!chosen) {
        return;
    }
    // Has to come before the model's text is read below, so that the plan is made from what the
    // editor holds now.
    editor->Sync();
    const char digit = level.at(0).toLatin1();
    TLessonView view(&window, window.Model().Caption(document) + ", " + level,
                     PlanLevel(window.Model().Text(document).toStdString(), digit),
                     window.Model().Folder());
    view.exec();
}
