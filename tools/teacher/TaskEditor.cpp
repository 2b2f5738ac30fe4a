/*
 * Edits one document of the lessons model, with the findings beside the text. Typing starts a
 * short timer, and Sync then hands the text to the model; IsModified and Save call Sync first, so
 * the last keys are not missed. The model answers with signals that carry a document number, and
 * the editor acts on those with its own. ShowText and ShowMapped change the text with the widget's
 * signals blocked, so that the model's changes do not count as typing.
 */
#include "TaskEditor.h"

#include "EditorText.h"
#include "FindingIcons.h"
#include "FindingsModel.h"
#include "LessonsModel.h"
#include "TaskDocument.h"
#include "WhoseLessons.h"
#include "qtshared/ErrorBox.h"
#include "tools/check/TaskFileSave.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Short enough that the model's check follows the last key at once.
constexpr int kTypingPauseMs = 100;

} // namespace

TTaskEditor::TTaskEditor(QWidget* parent, TLessonsModel& model, int document)
    : QWidget(parent), model(model), document(document), text(new QPlainTextEdit),
      findings(new QListView), status(new QLabel),
      saveButton(new QPushButton(QStringLiteral("Со&хранить"))), typing(new QTimer(this)) {
    setObjectName(QStringLiteral("editor ") + TaskFile());
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setAccessibleName(QStringLiteral("Задания: ") + Caption());
    findings->setModel(new TFindingIcons(this, model.Findings(document)));
    findings->setWordWrap(true);
    findings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    findings->setAccessibleName(QStringLiteral("Что найдено"));
    status->setWordWrap(true);
    saveButton->setShortcut(QKeySequence::Save);
    saveButton->setProperty(kWritesProperty, true);
    saveButton->setToolTip(
        QStringLiteral("Сохранить файл (Ctrl+S); прежний останется в истории версий"));

    auto* splitter = new QSplitter;
    splitter->addWidget(text);
    splitter->addWidget(findings);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status, 1);
    buttons->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    typing->setSingleShot(true);
    typing->setInterval(kTypingPauseMs);
    connect(typing, &QTimer::timeout, this, [this] { Sync(); });
    connect(text, &QPlainTextEdit::textChanged, this, [this] {
        typed = true;
        // Starting a running timer begins its interval again, so the pause is measured from the
        // last change.
        typing->start();
    });
    connect(&model, &TLessonsModel::TextReplaced, this, [this](int changed) {
        if (changed == this->document) {
            ShowText();
        }
    });
    connect(&model, &TLessonsModel::TextMapped, this, [this](int changed) {
        if (changed == this->document) {
            ShowMapped();
        }
    });
    connect(&model, &TLessonsModel::ModifiedChanged, this, [this](int changed) {
        if (changed == this->document) {
            ShowNote();
        }
    });
    const auto choose = [this](const QModelIndex& index) {
        // A finding that belongs to no line reads as 0 and leaves the cursor where it is.
        const int line = index.data(TFindingsModel::kLineRole).toInt();
        if (line > 0) {
            GoToLine(line);
        }
    };
    // Whether one click also activates a row depends on the platform's style, so both signals are
    // connected; running choose twice just sets the same cursor again.
    connect(findings, &QListView::activated, this, choose);
    connect(findings, &QListView::clicked, this, choose);
    connect(saveButton, &QPushButton::clicked, this,
            [this] { TErrorBox::Guard([&] { saveAsked ? saveAsked() : Save(); }); });
    ShowText();
}

QString TTaskEditor::Caption() const { return model.Caption(document); }
QString TTaskEditor::TaskFile() const { return model.TaskFile(document); }

// Only a text the teacher changed goes to the model: handing it over maps signs, and a file
// nobody touched must not become one to save because of what it holds.
void TTaskEditor::Sync() {
    // The text is handed over now, so a timeout still pending would only repeat it.
    typing->stop();
    if (typed && !text->isReadOnly()) {
        model.SetText(document, EditorText(*text));
    }
}

bool TTaskEditor::IsModified() {
    Sync();
    return model.IsModified(document);
}

void TTaskEditor::Save() {
    Sync();
    try {
        model.Save(document);
    } catch (const TUnencodableText& error) {
        // The offset counts UTF-8 bytes, so the line is looked up in the text as a std::string,
        // not in the QString. The cursor goes to the first character that cannot be saved, and the
        // rethrow leaves the message to the caller.
        GoToLine(LineAt(model.Text(document).toStdString(), error.Characters().front().offset));
        throw;
    }
}

void TTaskEditor::GoToLine(int line) {
    // Blocks are numbered from 0 and lines from 1. A line past the end gives an invalid block: the
    // cursor stays, but the text still takes the focus.
    const QTextBlock block = text->document()->findBlockByNumber(line - 1);
    if (block.isValid()) {
        text->setTextCursor(QTextCursor(block));
        text->centerCursor();
    }
    text->setFocus();
}

void TTaskEditor::ShowText() {
    // Without this, setPlainText would emit textChanged and mark a freshly loaded text as typed.
    const QSignalBlocker quiet(text);
    mappedNote.clear();
    typing->stop();
    typed = false;
    text->setPlainText(model.Text(document));
    text->setReadOnly(!model.IsEditable(document));
    saveButton->setEnabled(model.IsEditable(document));
    ShowNote();
}

void TTaskEditor::ShowMapped() {
    const std::vector<TTypedChange>& changes = model.Mapped(document);
    const QSignalBlocker quiet(text);
    // A separate cursor edits just the changed places, so the teacher's own cursor and the undo
    // history survive, which setPlainText would not allow. The edit block makes all the
    // replacements one undo step.
    QTextCursor cursor(text->document());
    cursor.beginEditBlock();
    QStringList said;
    // From the last, so that the places before stay where they were.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        const QTextBlock block = text->document()->findBlockByNumber(change->line - 1);
        const QString from = QString::fromStdString(change->from);
        // Columns count from 1: column 5 is 4 characters after the block's start.
        cursor.setPosition(block.position() + change->column - 1);
        cursor.setPosition(cursor.position() + static_cast<int>(from.size()),
                           QTextCursor::KeepAnchor);
        // The text may have changed since it was handed over, so a place that no longer holds the
        // expected characters is left alone.
        if (cursor.selectedText() == from) {
            cursor.insertText(QString::fromStdString(change->to));
        }
        // The loop runs backwards, so prepending puts the note back in the order of the text.
        said.prepend(QStringLiteral("строка %1: %2")
                         .arg(change->line)
                         .arg(QString::fromStdString(change->text)));
    }
    cursor.endEditBlock();
    mappedNote =
        QStringLiteral("Заменено: ") + said.join(QStringLiteral("; ")) + QStringLiteral(". ");
    ShowNote();
}

void TTaskEditor::ShowNote() {
    // mappedNote stays in the status through later changes of the modified state, until ShowText
    // clears it or another mapping replaces it.
    status->setText(
        model.Note(document) + mappedNote +
        (model.IsModified(document) ? QStringLiteral("Есть несохранённые изменения.") : QString()));
}
