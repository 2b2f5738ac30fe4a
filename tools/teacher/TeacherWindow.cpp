#include "TeacherWindow.h"

#include "CellPicture.h"
#include "FolderFindings.h"
#include "OverviewPage.h"
#include "TaskEditor.h"
#include "file/SafeSave.h"
#include "qtshared/ErrorBox.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"
#include "tools/check/FolderFix.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <sstream>
#include <stdexcept>

// Q_INIT_RESOURCE must stand outside any namespace; the guide is compiled into a static library.
static void InitGuide() { Q_INIT_RESOURCE(guide); }

namespace {

QString ImageFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    return QStringLiteral("Картинки (%1);;Все файлы (*)").arg(patterns.join(' '));
}

// A file (filter given) or a folder (filter empty), chosen in a dialog whose own words are
// Russian even where Qt's translations are not installed. Empty when the teacher cancels.
QString Chosen(QWidget* parent, const QString& caption, const QString& start,
               const QString& filter) {
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setFileMode(filter.isEmpty() ? QFileDialog::Directory : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, filter.isEmpty());
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName,
                        filter.isEmpty() ? QStringLiteral("Папка:") : QStringLiteral("Файл:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Показывать:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Открыть"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

// The smallest number without a file of that name, so that the next run that needs a picture
// finds it; nothing that is there under the name, of any kind, is replaced.
int NextPictureNumber(const QString& folder) {
    for (int number = 1;; ++number) {
        const QFileInfo file(folder + "/" + QString::fromStdString(PictureFileFor(number)));
        if (!file.exists() && !file.isSymLink()) {
            return number;
        }
    }
}

} // namespace

TTeacherWindow::TTeacherWindow(QString programPath)
    : programPath(std::move(programPath)), tabs(new QTabWidget), overview(new TOverviewPage(this)),
      help(new QTextBrowser) {
    setObjectName(QStringLiteral("TeacherWindow"));
    setWindowTitle(QStringLiteral("Тиквара: задания"));
    resize(1000, 700);

    QToolBar* tools = addToolBar(QStringLiteral("Действия"));
    tools->setObjectName(QStringLiteral("Actions"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->setMovable(false);
    // Each action under its usual key as well, shown on its button's tip.
    const auto add = [&](const QString& text, const QKeySequence& key, auto action) {
        QAction* added = tools->addAction(text, this, [action] { TErrorBox::Guard(action); });
        added->setShortcut(key);
        added->setToolTip(text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                          QStringLiteral(")"));
    };
    add(QStringLiteral("Открыть папку…"), QKeySequence::Open, [this] { ChooseFolder(); });
    add(QStringLiteral("Проверить заново"), QKeySequence::Refresh, [this] { Refresh(); });
    add(QStringLiteral("Исправить, что можно"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
        [this] {
            if (SettleUnsaved(QStringLiteral("Сохранить изменения перед исправлением?"))) {
                QMessageBox::information(this, windowTitle(), FixAll());
            }
        });
    add(QStringLiteral("Попробовать"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] {
        if (SettleUnsaved(QStringLiteral("Сохранить изменения, чтобы программа их увидела?"))) {
            TryIt();
        }
    });
    add(QStringLiteral("Справка"), QKeySequence::HelpContents, [this] { ShowHelp(); });

    tabs->addTab(overview, QStringLiteral("Обзор"));
    for (std::size_t i = 0; i < editors.size(); ++i) {
        const std::string caption(kOperationCaptions[i]);
        editors[i] = new TTaskEditor(this, QString::fromStdString(caption),
                                     QString::fromStdString(*TaskFileFor(caption)));
        editors[i]->SetSavedHandler([this] { Refresh(); });
        const int tab = tabs->addTab(editors[i], editors[i]->Caption());
        // A tab whose file has unsaved changes says so, as editors mark them.
        connect(editors[i]->Text()->document(), &QTextDocument::modificationChanged, this,
                [this, tab](bool modified) {
                    const QString caption = editors[tab - 1]->Caption();
                    tabs->setTabText(tab, modified ? caption + QStringLiteral(" *") : caption);
                });
    }
    InitGuide();
    help->setOpenExternalLinks(true);
    QFile guide(QStringLiteral(":/teacher-guide.ru.md"));
    if (guide.open(QIODevice::ReadOnly)) {
        help->setMarkdown(QString::fromUtf8(guide.readAll()));
    }
    tabs->addTab(help, QStringLiteral("Справка"));
    setCentralWidget(tabs);

    overview->SetFindingHandler(
        [this](const QString& taskFile, int line) { ShowFinding(taskFile, line); });
    overview->SetPictureHandler(
        [this](const QString& file) { TErrorBox::Guard([&] { ChoosePicture(file); }); });
}

void TTeacherWindow::OpenFolder(const QString& newFolder) {
    folder = QDir(newFolder).absolutePath();
    for (TTaskEditor* editor : editors) {
        editor->Open(folder);
    }
    Refresh();
}

void TTeacherWindow::Refresh() {
    overview->Show(folder, CheckFolder(folder.toStdString()));
    statusBar()->showMessage(QStringLiteral("Папка: ") + QDir::toNativeSeparators(folder));
}

QString TTeacherWindow::AddPicture(const QString& source) {
    const QString file = QString::fromStdString(PictureFileFor(NextPictureNumber(folder)));
    ReplacePicture(file, source);
    return file;
}

void TTeacherWindow::ReplacePicture(const QString& file, const QString& source) {
    const QColor background =
        PlaceholderBackground(folder + "/" + QString::fromStdString(kPlaceholderFile));
    const QByteArray jpeg = BaselineJpeg(FitToCell(ReadAnyPicture(source), background));
    SaveSafely((folder + "/" + file).toStdString(), jpeg.toStdString(),
               TSaveOptions{TVersionReason::Picture, {}});
    Refresh();
}

QString TTeacherWindow::FixAll() {
    const std::vector<TFileFix> files = FixFolder(folder.toStdString());
    std::ostringstream report;
    PrintFolderFix(report, files, {});
    OpenFolder(folder);
    return report.str().empty() ? QStringLiteral("Исправлять нечего.")
                                : QString::fromStdString(report.str());
}

void TTeacherWindow::TryIt() const {
    if (!QProcess::startDetached(programPath, {}, folder)) {
        throw std::runtime_error("не удалось запустить программу «" + programPath.toStdString() +
                                 "»");
    }
}

void TTeacherWindow::closeEvent(QCloseEvent* event) {
    bool settled = false;
    TErrorBox::Guard(
        [&] { settled = SettleUnsaved(QStringLiteral("Сохранить изменения перед выходом?")); });
    if (settled) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TTeacherWindow::ChooseFolder() {
    if (!SettleUnsaved(
            QStringLiteral("Сохранить изменения перед тем, как открыть другую папку?"))) {
        return;
    }
    const QString chosen =
        Chosen(this, QStringLiteral("Папка, в которой лежит папка ris"), folder, QString());
    if (!chosen.isEmpty()) {
        OpenFolder(chosen);
    }
}

void TTeacherWindow::ChoosePicture(const QString& file) {
    const QString source = Chosen(this,
                                  file.isEmpty() ? QStringLiteral("Новая картинка")
                                                 : QStringLiteral("Картинка вместо ") + file,
                                  QDir::homePath(), ImageFilter());
    if (source.isEmpty()) {
        return;
    }
    const QString written =
        file.isEmpty() ? AddPicture(source) : (ReplacePicture(file, source), file);
    statusBar()->showMessage(QStringLiteral("Записано: ") + written);
}

void TTeacherWindow::ShowFinding(const QString& taskFile, int line) {
    for (TTaskEditor* editor : editors) {
        if (editor->TaskFile() == taskFile) {
            tabs->setCurrentWidget(editor);
            if (line > 0) {
                editor->GoToLine(line);
            }
        }
    }
}

bool TTeacherWindow::SettleUnsaved(const QString& question) {
    std::vector<TTaskEditor*> unsaved;
    for (TTaskEditor* editor : editors) {
        if (editor->IsModified()) {
            unsaved.push_back(editor);
        }
    }
    if (unsaved.empty()) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, windowTitle(), question);
    QPushButton* save = box.addButton(QStringLiteral("Со&хранить"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QStringLiteral("&Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() != save && box.clickedButton() != discard) {
        return false;
    }
    for (TTaskEditor* editor : unsaved) {
        if (box.clickedButton() == save) {
            editor->Save();
        } else {
            editor->Open(folder);
        }
    }
    return true;
}

void TTeacherWindow::ShowHelp() { tabs->setCurrentWidget(help); }
