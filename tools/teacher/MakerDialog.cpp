/*
 * Lets the teacher set rules for making questions and puts the questions into the text of an open
 * task file. MakeQuestionsIn picks the editor, runs the dialog and then reads its levels and notes
 * for the messages. Within the dialog the widgets themselves hold the rules: SetRules fills them,
 * Rules reads them back, and Make hands them through MakeWith to the maker. Make accepts the
 * dialog after the text has been replaced; a maker error is shown in the dialog, which stays open.
 * Nothing here writes to disk, so the questions are an edit in the editor until the teacher saves.
 */
#include "MakerDialog.h"

#include "EditorText.h"
#include "TaskEditor.h"
#include "TeacherWindow.h"
#include "WhoseLessons.h"
#include "tools/lessons/MadeLevels.h"
#include "tools/lessons/QuestionMaker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

// The range is set before the value because a spin box clamps to the range it has. Its default
// range ends at 99, so a larger value set first would be cut to 99.
QSpinBox* Number(int value) {
    auto* box = new QSpinBox;
    box->setRange(0, kWidestNumber);
    box->setValue(value);
    return box;
}

// The row becomes the parent of both boxes through its layout. The labels beside them are not tied
// to them, so each box gets an accessible name of its own, such as «Ответ: от».
QWidget* Range(const QString& name, QSpinBox* low, QSpinBox* high) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("от")));
    layout->addWidget(low);
    layout->addWidget(new QLabel(QStringLiteral("до")));
    layout->addWidget(high);
    low->setAccessibleName(name + QStringLiteral(": от"));
    high->setAccessibleName(name + QStringLiteral(": до"));
    return row;
}

} // namespace

// The zeros are passing values that SetRules replaces at the end of the body. The text editor is
// borrowed from the caller and must outlive the dialog.
TMakerDialog::TMakerDialog(QWidget* parent, TOperation operation, QPlainTextEdit* text)
    : QDialog(parent), operation(operation), text(text), level(new QComboBox), count(new QSpinBox),
      firstLow(Number(0)), firstHigh(Number(0)), table(new QCheckBox(QStringLiteral("на"))),
      tableNumber(Number(2)), secondLow(Number(0)), secondHigh(Number(0)), resultLow(Number(0)),
      resultHigh(Number(0)), tens(new QComboBox), message(new QLabel) {
    setObjectName(QStringLiteral("MakerDialog"));
    setWindowTitle(QStringLiteral("Составить вопросы"));
    // The digits go in as item data, which Levels returns and SetLevels searches for. The captions
    // play no part in either.
    for (const char digit : {'1', '2', '3'}) {
        level->addItem(QStringLiteral("%1 уровень").arg(QChar(digit)), QString(QChar(digit)));
    }
    // A whole term is made in four goes, one for each task file.
    level->addItem(QStringLiteral("все три уровня"), QStringLiteral("123"));
    count->setRange(1, kMostQuestions);
    // The order must match the values of TTens, because Rules casts the chosen index to it and
    // SetRules casts the other way.
    tens->addItems({QStringLiteral("как получится"), QStringLiteral("без перехода через десяток"),
                    QStringLiteral("с переходом через десяток")});
    message->setWordWrap(true);
    message->setObjectName(QStringLiteral("MakerMessage"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Уровень:"), level);
    form->addRow(QStringLiteral("Вопросов:"), count);
    form->addRow(QStringLiteral("Первое число:"),
                 Range(QStringLiteral("Первое число"), firstLow, firstHigh));
    if (operation == TOperation::Multiplication) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
        layout->addWidget(tableNumber);
        layout->addStretch();
        form->addRow(QStringLiteral("Таблица умножения:"), row);
        // The disabled boxes keep their numbers, so unticking the table brings the earlier range
        // back. Rules passes that range on even while the table is ticked.
        connect(table, &QCheckBox::toggled, this, [this](bool on) {
            firstLow->setEnabled(!on);
            firstHigh->setEnabled(!on);
        });
    } else {
        // The widgets exist for the other operations too, so SetRules can set them without asking
        // which operation this is.
        table->hide();
        tableNumber->hide();
    }
    form->addRow(QStringLiteral("Второе число:"),
                 Range(QStringLiteral("Второе число"), secondLow, secondHigh));
    form->addRow(QStringLiteral("Ответ:"), Range(QStringLiteral("Ответ"), resultLow, resultHigh));
    if (operation == TOperation::Addition || operation == TOperation::Subtraction) {
        form->addRow(QStringLiteral("Десяток:"), tens);
    } else {
        tens->hide();
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Составить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    // OK leads to Make rather than straight to accept, so the dialog can stay open with its
    // settings when the maker refuses them.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Make(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Вопросы заменят вопросы уровня в тексте; их можно будет поправить, а "
                       "«Отменить» (Ctrl+Z) вернёт прежний текст. Без изменений пределов "
                       "ребёнок увидит каждое число картинками целиком.")));
    layout->addLayout(form);
    layout->addWidget(message);
    layout->addWidget(buttons);
    // Comes after the connections: if the default rules have a table, ticking it has to reach the
    // handler that disables the first number's boxes.
    SetRules(DefaultRules(operation));
}

std::string TMakerDialog::Levels() const { return level->currentData().toString().toStdString(); }

// The digits must be one of the items' data: "1", "2", "3" or "123". For others, such as "12",
// findData gives -1, no item is selected and Levels returns an empty string.
void TMakerDialog::SetLevels(const std::string& digits) {
    level->setCurrentIndex(level->findData(QString::fromStdString(digits)));
}

TQuestionRules TMakerDialog::Rules() const {
    TQuestionRules rules;
    rules.operation = operation;
    rules.count = count->value();
    rules.first = {firstLow->value(), firstHigh->value()};
    rules.second = {secondLow->value(), secondHigh->value()};
    rules.result = {resultLow->value(), resultHigh->value()};
    rules.tens = static_cast<TTens>(tens->currentIndex());
    // The operation is tested as well as the tick, because SetRules can tick the hidden box of
    // another operation.
    if (operation == TOperation::Multiplication && table->isChecked()) {
        rules.table = tableNumber->value();
    }
    return rules;
}

// The spin boxes clamp what they are given, so Rules may return other numbers than were set here:
// a count of 0 comes back as 1.
void TMakerDialog::SetRules(const TQuestionRules& rules) {
    count->setValue(rules.count);
    firstLow->setValue(rules.first.low);
    firstHigh->setValue(rules.first.high);
    secondLow->setValue(rules.second.low);
    secondHigh->setValue(rules.second.high);
    resultLow->setValue(rules.result.low);
    resultHigh->setValue(rules.result.high);
    tens->setCurrentIndex(static_cast<int>(rules.tens));
    table->setChecked(rules.table.has_value());
    if (rules.table) {
        tableNumber->setValue(*rules.table);
    }
}

// The new text is made whole before the editor is touched. If the maker throws, both the text and
// the notes of an earlier call stay as they were.
std::vector<std::string> TMakerDialog::MakeWith(std::uint64_t seed) {
    const TMadeText made = WithMadeLevels(EditorText(*text).toStdString(), Levels(), Rules(), seed);
    ReplaceEditorText(*text, QString::fromStdString(made.text));
    notes = made.notes;
    return notes;
}

// Catches the maker's own errors; other exceptions pass through. The notes returned by MakeWith
// are not needed here, as the caller reads them from Notes after the dialog closes.
void TMakerDialog::Make() {
    try {
        MakeWith(std::random_device()());
        accept();
    } catch (const TMakerError& error) {
        message->setText(QString::fromStdString(error.what()));
    }
}

void MakeQuestionsIn(TTeacherWindow& window) {
    RefuseWritingIfReadOnly(window);
    // The tabs are the overview, then the four editors in the menu's order.
    const int document = std::clamp(window.Tabs()->currentIndex() - 1, 0, 3);
    // With the overview in front the index is 0 - 1 = -1, clamped to 0, the first editor. Tab 2
    // gives 1, the second.
    TTaskEditor* editor = window.Editor(document);
    window.Tabs()->setCurrentWidget(editor);
    if (editor->Text()->isReadOnly()) {
        throw std::runtime_error("файл «" + editor->TaskFile().toStdString() +
                                 "» открыт только для чтения: вопросы в него не вписать");
    }
    // The editor's number doubles as the operation, so the order of the editors must match the
    // values of TOperation.
    TMakerDialog dialog(&window, static_cast<TOperation>(document), editor->Text());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::string levels = dialog.Levels();
    window.statusBar()->showMessage(
        (levels.size() == 1 ? QStringLiteral("Вопросы %1 уровня составлены").arg(levels.front())
                            : QStringLiteral("Вопросы всех трёх уровней составлены")) +
        QStringLiteral("; «Отменить» (Ctrl+Z) в тексте вернёт прежние."));
    if (!dialog.Notes().empty()) {
        QStringList notes;
        for (const std::string& note : dialog.Notes()) {
            notes << QString::fromStdString(note);
        }
        QMessageBox::information(&window, window.windowTitle(), notes.join('\n'));
    }
}
