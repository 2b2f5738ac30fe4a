#include "TaskEditor.h"

#include "TaskText.h"
#include "file/WholeFile.h"
#include "qtshared/ErrorBox.h"
#include "tools/check/TaskFileSave.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Long enough to let a teacher finish a word, short enough to feel immediate.
constexpr int kCheckDelayMs = 300;
constexpr int kLineRole = Qt::UserRole;

// Far more than any lesson needs, little enough to edit and check at every pause in typing.
constexpr std::int64_t kLargestEdited = 1 << 20;

// The file's bytes; nullopt when there is none. Opened without waiting, so that a FIFO or a
// device under a task file's name cannot stop the window. Throws with the teacher's message.
std::optional<std::string> ReadBytes(const std::string& path) {
    try {
        return ReadWholeFile(path, kLargestEdited);
    } catch (const TFileTooLarge& error) {
        throw std::runtime_error("файл «" + path + "» не открыт в редакторе: " + error.what() +
                                 ", это не похоже на файл заданий");
    } catch (const TFileError& error) {
        if (error.Errno() == ENOENT) {
            return std::nullopt;
        }
        throw std::runtime_error("файл «" + path + "» не открыт в редакторе: " + error.what());
    }
}

QString FindingText(const TFinding& finding) {
    QString text;
    if (finding.line > 0) {
        text += QStringLiteral("строка %1: ").arg(finding.line);
    }
    if (finding.level != 0) {
        text += QStringLiteral("уровень %1: ").arg(QChar(finding.level));
    }
    return text + QString::fromStdString(finding.text);
}

} // namespace

TTaskEditor::TTaskEditor(QWidget* parent, QString caption, QString taskFile)
    : QWidget(parent), caption(std::move(caption)), taskFile(std::move(taskFile)),
      text(new QPlainTextEdit), findings(new QListWidget), status(new QLabel),
      saveButton(new QPushButton(QStringLiteral("Со&хранить"))), checkTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("editor ") + this->taskFile);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setAccessibleName(QStringLiteral("Задания: ") + this->caption);
    findings->setWordWrap(true);
    findings->setAccessibleName(QStringLiteral("Что найдено"));
    status->setWordWrap(true);
    saveButton->setShortcut(QKeySequence::Save);
    saveButton->setToolTip(
        QStringLiteral("Сохранить файл (Ctrl+S); прежний останется в папке versions"));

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

    checkTimer->setSingleShot(true);
    checkTimer->setInterval(kCheckDelayMs);
    connect(checkTimer, &QTimer::timeout, this, [this] { CheckNow(); });
    connect(text, &QPlainTextEdit::textChanged, checkTimer, qOverload<>(&QTimer::start));
    connect(text->document(), &QTextDocument::modificationChanged, this, [this] { ShowNote(); });
    connect(findings, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { FindingChosen(item); });
    connect(findings, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { FindingChosen(item); });
    connect(saveButton, &QPushButton::clicked, this, [this] { TErrorBox::Guard([&] { Save(); }); });
}

void TTaskEditor::Open(const QString& newFolder) {
    folder = newFolder;
    note.clear();
    std::optional<std::string> bytes;
    try {
        bytes = ReadBytes((folder + "/" + taskFile).toStdString());
    } catch (const std::runtime_error& error) {
        // Nothing of it is shown, so nothing may be saved over it.
        note = QString::fromStdString(error.what()) + QStringLiteral(". ");
    }
    const bool readable = note.isEmpty();
    if (readable && !bytes) {
        note = QStringLiteral("Файла ещё нет: он появится при сохранении. ");
    }
    const TTaskText decoded = DecodeTaskFile(bytes.value_or(std::string()));
    if (decoded.fromUtf8) {
        note += QStringLiteral("Файл был записан в UTF-8; при сохранении он будет записан в "
                               "кодировке, которую читает программа. ");
    }
    if (decoded.loneCr) {
        note += QStringLiteral("В файле были концы строк CR; при сохранении будут CR LF. ");
    }
    const QSignalBlocker quiet(text);
    text->setPlainText(QString::fromStdString(decoded.text));
    text->setReadOnly(!readable);
    saveButton->setEnabled(readable);
    text->document()->setModified(false);
    CheckNow();
}

bool TTaskEditor::IsModified() const { return text->document()->isModified(); }

void TTaskEditor::Save() {
    if (text->isReadOnly()) {
        throw std::runtime_error(note.toStdString());
    }
    checkTimer->stop();
    const std::string typed = text->toPlainText().toStdString();
    const std::string path = (folder + "/" + taskFile).toStdString();
    try {
        if (beforeRename) {
            SaveSafely(path, TaskFileBytes(typed),
                       TSaveOptions{TVersionReason::Save, beforeRename});
        } else {
            SaveTaskFile(path, typed);
        }
    } catch (const TUnencodableText& error) {
        GoToLine(LineAt(typed, error.Characters().front().offset));
        CheckNow();
        throw;
    }
    text->document()->setModified(false);
    note.clear();
    CheckNow();
    if (saved) {
        saved();
    }
}

void TTaskEditor::GoToLine(int line) {
    const QTextBlock block = text->document()->findBlockByNumber(line - 1);
    if (block.isValid()) {
        QTextCursor cursor(block);
        text->setTextCursor(cursor);
        text->centerCursor();
    }
    text->setFocus();
}

void TTaskEditor::CheckNow() {
    checkTimer->stop();
    if (text->isReadOnly()) {
        findings->clear();
        new QListWidgetItem(style()->standardIcon(QStyle::SP_MessageBoxCritical), note, findings);
        ShowNote();
        return;
    }
    const std::string typed = text->toPlainText().toStdString();
    try {
        const std::string bytes = TaskFileBytes(typed);
        ShowFindings(CheckTaskBytes(folder.toStdString(), taskFile.toStdString(), bytes));
    } catch (const TUnencodableText& error) {
        // The file cannot be checked as it would be saved until these are gone.
        TCheckedFile file;
        for (const TUnencodable& character : error.Characters()) {
            file.findings.push_back({TSeverity::Error, 0, LineAt(typed, character.offset),
                                     CannotHold(character.character)});
        }
        ShowFindings(file);
    }
    ShowNote();
}

void TTaskEditor::ShowFindings(const TCheckedFile& file) {
    findings->clear();
    const auto add = [&](const TFinding& finding) {
        const bool error = finding.severity == TSeverity::Error;
        auto* item =
            new QListWidgetItem(style()->standardIcon(error ? QStyle::SP_MessageBoxCritical
                                                            : QStyle::SP_MessageBoxWarning),
                                FindingText(finding), findings);
        item->setData(kLineRole, finding.line);
        item->setToolTip(error ? QStringLiteral("ошибка") : QStringLiteral("предупреждение"));
    };
    for (const TFinding& finding : file.findings) {
        add(finding);
    }
    for (const TCheckedLevel& level : file.levels) {
        for (const TFinding& finding : level.findings) {
            add(finding);
        }
    }
    if (findings->count() == 0) {
        new QListWidgetItem(style()->standardIcon(QStyle::SP_DialogApplyButton),
                            QStringLiteral("Ошибок нет"), findings);
    }
}

void TTaskEditor::ShowNote() {
    status->setText(note +
                    (IsModified() ? QStringLiteral("Есть несохранённые изменения.") : QString()));
}

void TTaskEditor::FindingChosen(QListWidgetItem* item) {
    const int line = item->data(kLineRole).toInt();
    if (line > 0) {
        GoToLine(line);
    }
}
