/*
 * Runs the teacher's window over one TLessonsModel: toolbar actions and callbacks from the pages
 * arrive here, and the window asks what it must, hands the work to the model or to the picture and
 * fix code, then has the model look at the folder again. Editors and model signals name a task
 * file by the same document index. Methods that write call RefuseWritingIfReadOnly and report
 * trouble by throwing, so toolbar actions run inside TErrorBox::Guard. Fixing, trying the program,
 * choosing a folder and closing pass through SettleUnsaved first, and questions pass through Ask.
 */
#include "TeacherWindow.h"

#include "CellPicture.h"
#include "FolderFindings.h"
#include "HistoryPage.h"
#include "LessonView.h"
#include "LessonsModel.h"
#include "MakerDialog.h"
#include "OverviewPage.h"
#include "PackActions.h"
#include "PicturesModel.h"
#include "PicturesPage.h"
#include "ReportDialog.h"
#include "TaskEditor.h"
#include "WhoseLessons.h"
#include "file/SafeSave.h"
#include "qtshared/ErrorBox.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"
#include "tools/check/FolderFix.h"
#include "tools/lessons/PhotoPlaces.h"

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
#include <QVBoxLayout>
#include <algorithm>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

// Q_INIT_RESOURCE must stand outside any namespace; the guide is compiled into a static library.
static void InitGuide() { Q_INIT_RESOURCE(guide); }

namespace {

// Lists what this Qt installation can read, as in "*.jpg *.png"; ";;" parts it from a second
// filter that shows files of any other extension too.
QString ImageFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    return QStringLiteral("Картинки (%1);;Все файлы (*)").arg(patterns.join(' '));
}

// Files (filter given) or a folder (filter empty), chosen in a dialog whose own words are
// Russian even where Qt's translations are not installed. Empty when the teacher cancels.
QStringList ChosenPaths(QWidget* parent, const QString& caption, const QString& start,
                        const QString& filter, QFileDialog::FileMode mode) {
    QFileDialog dialog(parent, caption, start, filter);
    // Qt's own dialog, whose words Qt's translations give; a desktop's may stay English.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Set after DontUseNativeDialog, since Qt wants that option settled before the dialog's other
    // properties change.
    dialog.setFileMode(mode);
    dialog.setOption(QFileDialog::ShowDirsOnly, filter.isEmpty());
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName,
                        filter.isEmpty() ? QStringLiteral("Папка:") : QStringLiteral("Файл:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Показывать:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Открыть"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

// The empty filter does double duty: it selects folder mode here and the folder wording in
// ChosenPaths. An empty result means that the teacher cancelled.
QString Chosen(QWidget* parent, const QString& caption, const QString& start,
               const QString& filter) {
    const QStringList chosen =
        ChosenPaths(parent, caption, start, filter,
                    filter.isEmpty() ? QFileDialog::Directory : QFileDialog::ExistingFile);
    return chosen.isEmpty() ? QString() : chosen.front();
}

// Photos in the order of their names as a person reads them, «2» before «10», however they
// were chosen.
QStringList ByName(QStringList files) {
    // Only the file name is compared, not its folder, and the sort is stable, so two photos of the
    // same name from different folders keep the order in which they were given.
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return NameBefore(QFileInfo(a).fileName().toStdString(),
                          QFileInfo(b).fileName().toStdString());
    });
    return files;
}

} // namespace

// The pages are built from *model, so model must stay declared before them in the class: members
// are initialized in the order of declaration, not in the order of this list.
TTeacherWindow::TTeacherWindow(QString programPath)
    : programPath(std::move(programPath)), model(new TLessonsModel(this)), tabs(new QTabWidget),
      overview(new TOverviewPage(this, *model)), picturesPage(new TPicturesPage(this, *model)),
      history(new THistoryPage(this, *model)), help(new QTextBrowser) {
    setObjectName(QStringLiteral("TeacherWindow"));
    setWindowTitle(QStringLiteral("Тиквара: задания"));
    resize(1000, 700);
    AddActions(addToolBar(QStringLiteral("Действия")));

    tabs->addTab(overview, QStringLiteral("Обзор"));
    // i is at once the model's document, the slot in editors and the argument of Save, so
    // kDocuments must not exceed the four slots of editors.
    for (int i = 0; i < TLessonsModel::kDocuments; ++i) {
        editors[i] = new TTaskEditor(this, *model, i);
        editors[i]->SetSaveHandler([this, i] { Save(i); });
        tabs->addTab(editors[i], editors[i]->Caption());
    }
    // A tab whose file has unsaved changes says so, as editors mark them.
    connect(model, &TLessonsModel::ModifiedChanged, this, [this](int document, bool modified) {
        const QString caption = model->Caption(document);
        // The tab is looked up by its widget because tab numbers are not document numbers: the
        // overview comes first, so document 0 stands on tab 1.
        tabs->setTabText(tabs->indexOf(editors.at(document)),
                         modified ? caption + QStringLiteral(" *") : caption);
    });
    connect(model, &TLessonsModel::DraftFound, this,
            [this](int document) { TErrorBox::Guard([&] { OfferDraft(document); }); });
    connect(model, &TLessonsModel::ChangedOnDiskWhileEdited, this,
            [this](int document) { TellChangedOnDisk(document); });
    connect(model, &TLessonsModel::Problem, this,
            [this](const QString& message) { statusBar()->showMessage(message); });
    tabs->addTab(picturesPage, QStringLiteral("Картинки"));
    tabs->addTab(history, QStringLiteral("История"));
    InitGuide();
    help->setOpenExternalLinks(true);
    // When the resource cannot be opened the tab is still added, with an empty page.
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
    history->SetBringBackHandler([this](int document, const QString& version) {
        TErrorBox::Guard([&] { BringBack(document, version); });
    });
    picturesPage->SetPutHandler(
        [this](int question) { TErrorBox::Guard([&] { ChoosePictureFor(question); }); });
}

// The one place where the window's actions are made, so that a new one is a line here.
void TTeacherWindow::AddActions(QToolBar* tools) {
    tools->setObjectName(QStringLiteral("Actions"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->setMovable(false);
    // Each action under its usual key as well, shown on its button's tip.
    const auto add = [&](const QString& text, const QKeySequence& key, auto action) {
        // The slot runs long after add has returned, so it holds its own copy of action. The guard
        // is inside the slot because an exception must not pass through Qt's event loop.
        QAction* added = tools->addAction(text, this, [action] { TErrorBox::Guard(action); });
        added->setShortcut(key);
        added->setToolTip(text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                          QStringLiteral(")"));
        return added;
    };
    // Marks an action for KeepReadOnly in WhoseLessons.cpp, which finds it by this property. A new
    // action that writes in the folder needs the mark; one without it stays enabled on read-only
    // lessons.
    const auto writes = [](QAction* action) { action->setProperty(kWritesProperty, true); };
    add(QStringLiteral("Открыть папку…"), QKeySequence::Open, [this] { ChooseFolder(); });
    add(QStringLiteral("Проверить заново"), QKeySequence::Refresh, [this] { Refresh(); });
    writes(add(QStringLiteral("Исправить, что можно"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), [this] {
                   // FixFolder is given only the folder's path and works on the files there, so
                   // text still in the editors has to be saved or given up first. A cancelled
                   // question leaves the files as they are and opens no report.
                   if (SettleUnsaved(QStringLiteral("Сохранить изменения перед исправлением?"))) {
                       TReportDialog(this, FixAll()).exec();
                   }
               }));
    add(QStringLiteral("Попробовать"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] {
        // The program is a separate process started in the folder and cannot see text that is only
        // in the editors.
        if (SettleUnsaved(QStringLiteral("Сохранить изменения, чтобы программа их увидела?"))) {
            TryIt();
        }
    });
    writes(add(QStringLiteral("Фото к вопросам…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
               [this] { ChoosePictureFor(1); }));
    writes(add(QStringLiteral("Составить вопросы…"), QKeySequence(Qt::CTRL | Qt::Key_M),
               [this] { MakeQuestionsIn(*this); }));
    add(QStringLiteral("Показать урок…"), QKeySequence(Qt::CTRL | Qt::Key_L),
        [this] { ShowLessonIn(*this); });
    add(QStringLiteral("Отправить уроки…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
        [this] { SendLessons(*this); });
    writes(add(QStringLiteral("Взять уроки…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
               [this] { TakeLessons(*this); }));
    add(QStringLiteral("Справка"), QKeySequence::HelpContents, [this] { ShowHelp(); });
}

// Goes back from Qt's text to the bytes of the file name, then opens by those bytes.
void TTeacherWindow::OpenFolder(const QString& newFolder) {
    OpenFolder(std::filesystem::path(QFile::encodeName(newFolder).toStdString()));
}

// Asks nothing about unsaved text, so a caller that may have some settles it first, as
// ChooseFolder does. ShowWhoseLessons comes last because on read-only lessons its message must
// replace the folder's name in the status bar.
void TTeacherWindow::OpenFolder(const std::filesystem::path& newFolder) {
    model->Open(newFolder);
    statusBar()->showMessage(QStringLiteral("Папка: ") + QDir::toNativeSeparators(Folder()));
    ShowWhoseLessons(*this);
}

QString TTeacherWindow::Folder() const { return model->ShownFolder(); }

void TTeacherWindow::Refresh() { model->CheckFolder(); }

void TTeacherWindow::Save(int document) {
    RefuseWritingIfReadOnly(*this);
    // Only a change on disk is settled here; any other exception goes on to the caller. Answer 0
    // keeps the editor's text and 1 takes the file's. Any other answer does neither and still
    // returns normally, which is why SettleUnsaved looks at the model's IsModified after calling
    // this.
    try {
        editors.at(document)->Save();
    } catch (const TChangedOnDisk&) {
        const int chosen = Ask(
            QStringLiteral("Файл «%1» (%2) изменён другой программой, пока он был открыт здесь. "
                           "Какой текст оставить? Другой не пропадёт: он останется в истории "
                           "версий файла.")
                .arg(model->Caption(document), model->TaskFile(document)),
            {QStringLiteral("Оставить мой текст"), QStringLiteral("Взять файл с диска"),
             QStringLiteral("Отмена")});
        if (chosen == 0) {
            model->SaveOver(document);
        } else if (chosen == 1) {
            model->Reload(document);
        }
    }
}

void TTeacherWindow::BringBack(int document, const QString& version) {
    RefuseWritingIfReadOnly(*this);
    // What was typed since the last pause may still be only in the editor, so the model gets it
    // before the older version takes its place.
    editors.at(document)->Sync();
    model->BringBack(document, version);
    tabs->setCurrentWidget(editors.at(document));
    statusBar()->showMessage(QStringLiteral("Версия возвращена; прежний текст файла — в истории."));
}

void TTeacherWindow::OfferDraft(int document) {
    const int chosen =
        Ask(QStringLiteral("Для файла «%1» (%2) есть черновик: текст, который набирали здесь и не "
                           "сохранили, когда окно закрылось. Открыть черновик?")
                .arg(model->Caption(document), model->TaskFile(document)),
            {QStringLiteral("Открыть черновик"), QStringLiteral("Оставить файл как есть")});
    // An answer other than 0 or 1, such as -1 from a handler given to SetAsk, neither takes nor
    // drops the draft.
    if (chosen == 0) {
        model->TakeDraft(document);
        tabs->setCurrentWidget(editors.at(document));
    } else if (chosen == 1) {
        model->DropDraft(document);
    }
}

// Only tells, and leaves both texts alone: the choice between them is made in Save, when the model
// throws TChangedOnDisk.
void TTeacherWindow::TellChangedOnDisk(int document) {
    statusBar()->showMessage(
        QStringLiteral("Файл %1 изменён другой программой; при сохранении окно спросит, какой "
                       "текст оставить.")
            .arg(model->TaskFile(document)));
}

// Returns the index in buttons of the one chosen. The list must not be empty, since its first
// button becomes the default and its last the one for Esc; with three buttons, Esc gives 2.
int TTeacherWindow::Ask(const QString& question, const QStringList& buttons) {
    if (ask) {
        return ask(question, buttons);
    }
    QMessageBox box(QMessageBox::Question, windowTitle(), question);
    std::vector<QAbstractButton*> added;
    for (const QString& text : buttons) {
        added.push_back(
            box.addButton(text, added.empty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    }
    box.setDefaultButton(static_cast<QPushButton*>(added.front()));
    box.setEscapeButton(added.back());
    box.exec();
    // Found by pointer, because the box may lay its buttons out in another order than they were
    // added, by role and desktop style.
    const auto chosen = std::find(added.begin(), added.end(), box.clickedButton());
    return chosen == added.end() ? -1 : static_cast<int>(chosen - added.begin());
}

// The name is returned only once the picture is written, as a failure on the way throws.
QString TTeacherWindow::PutPicture(int question, const QString& source) {
    const QString file =
        QString::fromStdString(question == 0 ? kPlaceholderFile : PictureForQuestion(question));
    ReplacePicture(file, source);
    return file;
}

// file is a path relative to the data folder, such as "ris/2.jpg", while source may lie anywhere.
void TTeacherWindow::ReplacePicture(const QString& file, const QString& source) {
    WritePictures({file.toStdString()}, {source});
}

QStringList TTeacherWindow::PutPictures(int question, const QStringList& sources) {
    // Sorted before places are given out: "10.jpg" and "2.jpg" put on question 3 become "2.jpg",
    // "10.jpg", so "2.jpg" goes on question 3 and "10.jpg" on the one after.
    const QStringList ordered = ByName(sources);
    const std::vector<std::string> files =
        PhotoPlaces(question, static_cast<std::size_t>(ordered.size()));
    WritePictures(files, ordered);
    QStringList written;
    for (const std::string& file : files) {
        written << QString::fromStdString(file);
    }
    return written;
}

// Writes sources[i] as files[i], so files must not be longer than sources. The picture requests of
// this window all end here, which makes it the one place that fits, encodes and saves them.
void TTeacherWindow::WritePictures(const std::vector<std::string>& files,
                                   const QStringList& sources) {
    RefuseWritingIfReadOnly(*this);
    const std::filesystem::path folder = model->Folder();
    // Taken once, before anything is written, so that photos put together share one background and
    // a new placeholder is fitted on the colour of the old one.
    const QColor background = PlaceholderBackground(folder / kPlaceholderFile);
    // Every photo read and fitted first, so that one that cannot be read writes none.
    std::vector<QByteArray> jpegs;
    for (const QString& source : sources) {
        jpegs.push_back(BaselineJpeg(FitToCell(ReadAnyPicture(source), background)));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        SaveSafely(folder / files[i], jpegs[i].toStdString(),
                   TSaveOptions{TVersionReason::Picture, {}});
    }
    // The pictures were written past the model, so it has to check the folder again to notice
    // them.
    Refresh();
}

QString TTeacherWindow::FixAll() {
    RefuseWritingIfReadOnly(*this);
    const std::vector<TFileFix> files = FixFolder(model->Folder());
    std::ostringstream report;
    PrintFolderFix(report, files, {});
    // The fixes went straight to the files, so the model opens the folder anew instead of keeping
    // the text it read before them.
    model->Open(model->Folder());
    return report.str().empty() ? QStringLiteral("Исправлять нечего.")
                                : QString::fromStdString(report.str());
}

void TTeacherWindow::TryIt() const {
    const std::filesystem::path& folder = model->Folder();
    // This is the folder as text. A name holding a byte such as 0xFF, which is not valid UTF-8,
    // comes back from that text as other bytes, and the comparison below then fails.
    QString start = Folder();
    int held = -1;
    // QProcess takes the folder as text, which a name that is no UTF-8 does not survive: the
    // folder, opened by its bytes, is then handed down to the program as a descriptor to start in.
    if (QFile::encodeName(start).toStdString() != folder.native()) {
        // O_PATH only names the directory and needs no right to read it; O_DIRECTORY refuses
        // anything that is not a directory.
        held = ::open(folder.c_str(), O_PATH | O_DIRECTORY);
        // "self" is whichever process resolves the path. The child inherits the descriptor under
        // the same number, so the path leads it to the same folder, and the descriptor must stay
        // open until startDetached has returned.
        start = QStringLiteral("/proc/self/fd/%1").arg(held);
    }
    const bool started = QProcess::startDetached(programPath, {}, start);
    if (held >= 0) {
        ::close(held);
    }
    if (!started) {
        throw std::runtime_error("не удалось запустить программу «" + programPath.toStdString() +
                                 "»");
    }
}

void TTeacherWindow::closeEvent(QCloseEvent* event) {
    // Starts as false so that a save that throws inside the guard leaves the window open with its
    // text, just as a cancelled question does.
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
    // Asked before the folder dialog, so cancelling that dialog afterwards keeps the current
    // folder but does not undo the saving or reloading already done.
    if (!SettleUnsaved(
            QStringLiteral("Сохранить изменения перед тем, как открыть другую папку?"))) {
        return;
    }
    const QString chosen =
        Chosen(this, QStringLiteral("Папка, в которой лежит папка ris"), Folder(), QString());
    if (!chosen.isEmpty()) {
        OpenFolder(chosen);
    }
}

void TTeacherWindow::ChoosePicture(const QString& file) {
    RefuseWritingIfReadOnly(*this);
    const QString source =
        Chosen(this, QStringLiteral("Картинка вместо ") + file, QDir::homePath(), ImageFilter());
    if (!source.isEmpty()) {
        ReplacePicture(file, source);
        statusBar()->showMessage(QStringLiteral("Записано: ") + file);
    }
}

void TTeacherWindow::ChoosePictureFor(int question) {
    RefuseWritingIfReadOnly(*this);
    // The question below comes up only past the longest level: with 10 questions in it, question
    // 11 asks and question 10 does not. Just the first place is compared, not those that further
    // photos will take. Only answer 0 goes on; cancelling and -1 both stop before a file is
    // chosen.
    const int longest = model->Pictures()->LongestLevel();
    const QString file =
        QString::fromStdString(question == 0 ? kPlaceholderFile : PictureForQuestion(question));
    // No level reaches it yet: say so before anything is written.
    if (question > longest &&
        Ask(QStringLiteral("Ни один уровень не доходит до вопроса %1: самый длинный уровень — %2 "
                           "вопросов. Фото будет записано как %3, но ребёнок увидит его, только "
                           "когда в уровне станет не меньше %1 вопросов; сами уровни не "
                           "меняются.")
                .arg(question)
                .arg(longest)
                .arg(file),
            {QStringLiteral("Записать"), QStringLiteral("Отмена")}) != 0) {
        return;
    }
    // The placeholder is a single file, so its dialog takes one photo, while the dialog for
    // questions below takes several.
    if (question == 0) {
        const QString source = Chosen(this, QStringLiteral("Заглушка между вопросами"),
                                      QDir::homePath(), ImageFilter());
        if (!source.isEmpty()) {
            statusBar()->showMessage(QStringLiteral("Записано: ") + PutPicture(0, source));
        }
        return;
    }
    const QStringList sources = ChosenPaths(
        this,
        QStringLiteral("Фото для вопроса %1 (%2); несколько фото встанут на следующие вопросы по "
                       "порядку имён")
            .arg(question)
            .arg(file),
        QDir::homePath(), ImageFilter(), QFileDialog::ExistingFiles);
    if (!sources.isEmpty()) {
        // PutPictures runs while the message is being built, so a failure throws before the status
        // bar can claim that anything was written.
        statusBar()->showMessage(QStringLiteral("Записано: ") +
                                 PutPictures(question, sources).join(QStringLiteral(", ")));
    }
}

// A line of 0 or less opens the file's tab without moving to a line. A name that belongs to no
// editor changes nothing.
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

// True means that the caller may go on: nothing was unsaved, or each such text was saved or given
// up.
bool TTeacherWindow::SettleUnsaved(const QString& question) {
    std::vector<int> unsaved;
    for (TTaskEditor* editor : editors) {
        if (editor->IsModified()) {
            unsaved.push_back(editor->Document());
        }
    }
    if (unsaved.empty()) {
        return true;
    }
    const int chosen = Ask(
        question +
            QStringLiteral(" Если не сохранить, набранный текст останется в истории версий."),
        {QStringLiteral("Со&хранить"), QStringLiteral("&Не сохранять"), QStringLiteral("Отмена")});
    // Cancel is 2 and no choice is -1; both stop the caller before any file is saved or reloaded.
    if (chosen != 0 && chosen != 1) {
        return false;
    }
    // Files are settled one by one, so when the second of two is cancelled in Save, the first is
    // already saved and the caller still gets false.
    for (int document : unsaved) {
        if (chosen == 0) {
            Save(document);
            if (model->IsModified(document)) {
                return false; // the teacher cancelled the question of whose text to keep
            }
        } else {
            // Giving up the typed text means having the model read the file again.
            model->Reload(document);
        }
    }
    return true;
}

void TTeacherWindow::ShowHelp() { tabs->setCurrentWidget(help); }
