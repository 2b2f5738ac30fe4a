/*
 * Keeps the task files of a lessons folder, each as it was read and as it is shown, and takes them
 * through checks, drafts, saves, versions and rereading. Typed text enters by SetText, which
 * restarts two timers that lead to Check and WriteDraft. Checks, drafts and thumbnails run as jobs
 * on three runners; a job works on copies and shared pointers and posts its result back to the
 * model as a queued call. Generation counters let results overtaken by a newer check be dropped.
 * File stamps tell the model's own saves from changes made by other programs.
 */
#include "LessonsModel.h"

#include "FindingsModel.h"
#include "PicturesModel.h"
#include "file/FileKind.h"
#include "file/RegularFile.h"
#include "file/SafeSave.h"
#include "file/Versions.h"
#include "file/WholeFile.h"
#include "file/WritersLock.h"
#include "picture/Picture.h"
#include "qtshared/QtImage.h"
#include "quiz/Boards.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"
#include "tools/check/TaskFileSave.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileSystemWatcher>
#include <QStandardItemModel>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QString FromPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The stamp of what path names now, following links as a read does; an empty one for nothing.
TFileStamp StampNow(const fs::path& path) {
    TFileStamp stamp;
    // Callers take an inode of 0 to mean that nothing is there, so a failed stamp must not keep
    // partial values.
    if (!StampOf(path.c_str(), stamp)) {
        stamp = {};
    }
    return stamp;
}

// The column, in characters from 1, of the character at offset of text.
int ColumnAt(std::string_view text, std::size_t offset) {
    // Offset 0 is handled apart because offset - 1 would wrap round. On the first line rfind gives
    // npos, and npos + 1 is 0. In "ab\ncd" offset 4 finds the newline at 2, so the line starts at
    // 3 and the column is 2.
    const std::size_t lineStart = offset == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
    int column = 1;
    for (std::size_t i = lineStart; i < offset; ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte
        // Cyrillic letter takes one column.
        column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return column;
}

// The text a document shows as it was read, sharing the document's own.
std::shared_ptr<const std::string> ShownOf(const std::shared_ptr<const TTaskDocument>& read) {
    // The pointer leads to the text but owns the whole document, so a job that holds it can go on
    // reading after the model has replaced its document.
    return {read, &read->Text()};
}

TFinding NoteFinding(const QString& note) {
    return {TSeverity::Error, 0, 0, note.trimmed().toStdString()};
}

} // namespace

TLessonsModel::TLessonsModel(QObject* parent)
    : QObject(parent), folderFindings(new TFindingsModel(this)),
      folderGeneration(std::make_shared<std::atomic<std::uint64_t>>(0)),
      pictures(new TPicturesModel(this)), watcher(new QFileSystemWatcher(this)) {
    for (int i = 0; i < kDocuments; ++i) {
        TDocument& document = documents[i];
        const std::string caption(kOperationCaptions[i]);
        document.caption = QString::fromStdString(caption);
        document.taskFile = *TaskFileFor(caption);
        // An empty document stands in until Open, so that read and shown are never null.
        document.read = std::make_shared<TTaskDocument>();
        document.shown = ShownOf(document.read);
        document.findings = new TFindingsModel(this);
        document.history = new QStandardItemModel(this);
        // Shared with the jobs, which compare it with the number they were started with.
        document.generation = std::make_shared<std::atomic<std::uint64_t>>(0);
        document.checkTimer = new QTimer(this);
        // Every start begins the delay anew, so a check waits for a pause in the typing instead of
        // running at each key.
        document.checkTimer->setSingleShot(true);
        document.checkTimer->setInterval(kCheckDelayMs);
        connect(document.checkTimer, &QTimer::timeout, this, [this, i] { Check(i); });
        document.draftTimer = new QTimer(this);
        document.draftTimer->setSingleShot(true);
        document.draftTimer->setInterval(kDraftDelayMs);
        connect(document.draftTimer, &QTimer::timeout, this, [this, i] { WriteDraft(i); });
    }
    // Both signals lead to one handler that compares the stamps itself, so the path reported is
    // not needed.
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this] { DiskMayHaveChanged(); });
    connect(watcher, &QFileSystemWatcher::fileChanged, this, [this] { DiskMayHaveChanged(); });
}

TLessonsModel::~TLessonsModel() = default;

void TLessonsModel::Open(const QString& shown) {
    Open(fs::path(QFile::encodeName(shown).toStdString()));
}

void TLessonsModel::Open(const fs::path& newFolder) {
    folder = fs::absolute(newFolder).lexically_normal();
    // A trailing slash survives normalizing: "/a/b/" has no file name, and its parent path is
    // "/a/b".
    if (folder.has_filename() == false && folder.has_parent_path()) {
        folder = folder.parent_path();
    }
    for (int i = 0; i < kDocuments; ++i) {
        Read(i);
        emit TextReplaced(i);
        Check(i);
    }
    Watch();
    CheckFolder();
    // Drafts are announced in a loop of their own, once every document has been read, so that a
    // receiver that answers at once finds no text of the former folder.
    for (int i = 0; i < kDocuments; ++i) {
        if (documents[i].draft) {
            emit DraftFound(i);
        }
    }
}

QString TLessonsModel::ShownFolder() const { return FromPath(folder); }
QString TLessonsModel::Caption(int document) const { return documents.at(document).caption; }
QString TLessonsModel::TaskFile(int document) const {
    return QString::fromStdString(documents.at(document).taskFile);
}
QString TLessonsModel::Text(int document) const {
    return QString::fromStdString(*documents.at(document).shown);
}
bool TLessonsModel::IsEditable(int document) const { return documents.at(document).editable; }
QString TLessonsModel::Note(int document) const { return documents.at(document).note; }
bool TLessonsModel::IsModified(int document) const { return documents.at(document).modified; }
const std::vector<TTypedChange>& TLessonsModel::Mapped(int document) const {
    return documents.at(document).mapped;
}
std::optional<QString> TLessonsModel::Draft(int document) const {
    return documents.at(document).draft;
}
TFindingsModel* TLessonsModel::Findings(int document) const {
    return documents.at(document).findings;
}

fs::path TLessonsModel::PathOf(int document) const {
    return folder / documents.at(document).taskFile;
}

// The draft keeps the task file's name without its folder, so two task files of the same name
// would share one draft.
fs::path TLessonsModel::DraftOf(int document) const {
    return folder / kDraftsFolder / fs::path(documents.at(document).taskFile).filename();
}

// Replaces all that is known of the document by what the disk holds. Typed text is lost here, so
// Reload and BringBack call KeepTyped first. The caller emits TextReplaced and starts the check.
void TLessonsModel::Read(int index) {
    TDocument& document = documents.at(index);
    document.checkTimer->stop();
    document.draftTimer->stop();
    document.note.clear();
    document.draft.reset();
    document.editable = true;
    document.exists = false;
    document.stamp = {};
    document.noticed = {};
    std::string bytes;
    const TRegularFile file(PathOf(index));
    try {
        // A missing file is no error: the document stays editable and empty, and a save creates
        // the file. Other failures to open are left to ReadWholeFile, and what it throws makes the
        // document unreadable.
        if (!file.IsOpen() && file.Error() == ENOENT && !file.NotRegular()) {
            document.note = QStringLiteral("Файла ещё нет: он появится при сохранении. ");
        } else {
            bytes = ReadWholeFile(file, kLargestEdited);
            // Taken from the open file and not from the path, so it belongs to the bytes read even
            // if another file has been put under that name meanwhile.
            document.stamp = file.Stamp();
            document.exists = true;
        }
    } catch (const TFileTooLarge& error) {
        Unreadable(index, std::string(error.what()) + ", это не похоже на файл заданий");
    } catch (const TFileError& error) {
        Unreadable(index, error.what());
    }
    // After a failure bytes is still empty, so an unreadable file shows no text.
    document.read = std::make_shared<TTaskDocument>(std::move(bytes));
    document.shown = ShownOf(document.read);
    if (document.read->FromUtf8()) {
        document.note += QStringLiteral("Файл записан в UTF-8; изменённый, он будет записан в "
                                        "кодировке, которую читает программа. ");
    }
    if (document.read->HasControls()) {
        document.note += QStringLiteral("В файле есть особые знаки, они показаны как ␍ (CR) или "
                                        "␀ (NUL) и сохраняются как были. ");
    }
    SetModified(index, false);
    ShowHistory(index);
    if (document.editable) {
        try {
            const std::string draft = ReadWholeFile(DraftOf(index).string(), kLargestEdited);
            // Drafts are written from the shown text, so they are compared with it and not with
            // the file's bytes. A draft equal to the file is not worth offering.
            if (draft != *document.shown) {
                document.draft = QString::fromStdString(draft);
            }
        } catch (const TFileError&) {
            // No draft, or none that can be read: there is nothing to offer.
        }
    }
}

void TLessonsModel::Unreadable(int index, const std::string& why) {
    // Nothing of it is shown, so nothing may be saved over it.
    TDocument& document = documents.at(index);
    // SetText ignores typing and SaveBytes throws while this is false. The note serves as that
    // error's message and as the document's one finding.
    document.editable = false;
    document.note = QStringLiteral("файл «") + TaskFile(index) +
                    QStringLiteral("» не открыт в редакторе: ") + QString::fromStdString(why) +
                    QStringLiteral(". ");
}

void TLessonsModel::SetText(int index, const QString& text) {
    TDocument& document = documents.at(index);
    if (!document.editable) {
        return;
    }
    TTypedText typed = MapTypedText(text.toStdString());
    document.mapped = std::move(typed.changes);
    document.shown = std::make_shared<const std::string>(std::move(typed.text));
    // Compared with the text read, so typing a change and then taking it back leaves the document
    // unmodified.
    SetModified(index, *document.shown != document.read->Text());
    if (!document.mapped.empty()) {
        emit TextMapped(index);
    }
    document.checkTimer->start();
    document.draftTimer->start();
}

void TLessonsModel::SetModified(int index, bool modified) {
    TDocument& document = documents.at(index);
    if (document.modified != modified) {
        document.modified = modified;
        emit ModifiedChanged(index, modified);
    }
}

void TLessonsModel::Check(int index) {
    TDocument& document = documents.at(index);
    document.checkTimer->stop();
    // Raised even for a document that cannot be edited, so that the result of an earlier check
    // still running is dropped. If check 7 is running when check 8 starts, 7 no longer matches and
    // its findings are not shown.
    const std::uint64_t generation = ++*document.generation;
    if (!document.editable) {
        TCheckedFile file;
        file.path = document.taskFile;
        file.findings.push_back(NoteFinding(document.note));
        document.findings->ShowFile(file);
        emit FindingsChanged(index);
        return;
    }
    // The job gets values and shared pointers, not a reference to the document, whose fields may
    // be replaced while it runs.
    checker.Run([this, index, generation, latest = document.generation, read = document.read,
                 shown = document.shown, folder = folder, taskFile = document.taskFile] {
        // A text typed since needs no check of this one.
        if (latest->load() != generation) {
            return;
        }
        auto checked = std::make_shared<TCheckedFile>();
        try {
            std::vector<TUnencodable> unencodable;
            // These are the bytes a save would write, so the findings are about the text as typed
            // and not about the file on disk.
            const std::string bytes = read->BytesFor(*shown, unencodable);
            *checked = CheckTaskBytes(folder, taskFile, bytes);
            std::vector<TFinding> cannot;
            for (const TUnencodable& character : unencodable) {
                cannot.emplace_back(TSeverity::Error, 0, LineAt(*shown, character.offset),
                                    CannotHold(character.character),
                                    ColumnAt(*shown, character.offset));
            }
            // Put in front before the list is cut to kMostShown, so that a long list of other
            // findings does not push them out.
            checked->findings.insert(checked->findings.begin(), cannot.begin(), cannot.end());
            HoldFirstFindings(*checked, TFindingsModel::kMostShown);
        } catch (const std::exception& error) {
            checked->path = taskFile;
            checked->findings = {
                {TSeverity::Error, 0, 0, std::string("файл не проверен: ") + error.what()}};
        }
        QMetaObject::invokeMethod(
            this,
            [this, index, generation, checked] {
                // Compared a second time, because the text may have changed while the check was
                // running.
                if (documents[index].generation->load() == generation) {
                    documents[index].findings->ShowFile(*checked);
                    emit FindingsChanged(index);
                }
            },
            Qt::QueuedConnection);
    });
}

// Checks the folder as it is on disk, without the typed text, so it is started after a save or a
// change on disk and not while typing.
void TLessonsModel::CheckFolder() {
    const std::uint64_t generation = ++*folderGeneration;
    checker.Run([this, generation, latest = folderGeneration, folder = folder] {
        if (latest->load() != generation) {
            return;
        }
        auto checked = std::make_shared<std::vector<TCheckedFile>>();
        try {
            *checked = ::CheckFolder(folder);
            for (TCheckedFile& file : *checked) {
                HoldFirstFindings(file, TFindingsModel::kMostShown);
            }
        } catch (const std::exception& error) {
            checked->push_back(
                {"ris",
                 "папка",
                 false,
                 {{TSeverity::Error, 0, 0, std::string("папка не проверена: ") + error.what()}},
                 {}});
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, checked] {
                if (folderGeneration->load() == generation) {
                    checkedFolder = std::move(*checked);
                    folderFindings->ShowFolder(checkedFolder);
                    // The pictures are listed before their thumbnails are asked for, since each
                    // thumbnail is later set on this list by its picture's name.
                    pictures->Show(checkedFolder, PresentPictures());
                    WantThumbnails(pictures->Pictures());
                    emit FolderChecked();
                }
            },
            Qt::QueuedConnection);
    });
}

// Starts the checks still waiting for their timers and returns when the results have been
// delivered. Timers of drafts are not hurried; drafts already handed over are waited for.
void TLessonsModel::FinishChecks() {
    for (TDocument& document : documents) {
        if (document.checkTimer->isActive()) {
            Check(static_cast<int>(&document - documents.data()));
        }
    }
    // A folder's check asks for thumbnails when it comes, so twice.
    for (int round = 0; round < 2; ++round) {
        checker.Finish();
        drafts.Finish();
        // Delivers the queued results at once, without the event loop. It has to stand before
        // decoder.Finish(), as a folder's result is what starts the decoding jobs.
        QCoreApplication::sendPostedEvents(this);
        decoder.Finish();
        QCoreApplication::sendPostedEvents(this);
    }
}

std::set<std::string> TLessonsModel::PresentPictures() const {
    std::set<std::string> present;
    std::error_code failed;
    // When the folder cannot be read the iterator is at its end from the start, and the set comes
    // out empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / kDataFolder, failed)) {
        if (entry.path().extension() == ".jpg") {
            present.insert(kDataFolder + "/" + entry.path().filename().string());
        }
    }
    return present;
}

void TLessonsModel::WantThumbnails(const std::set<std::string>& wanted) {
    for (const std::string& picture : wanted) {
        // Taken before the decoding, so if the picture changes meanwhile the thumbnail carries the
        // older stamp and the next call makes it again. A missing picture has an empty stamp,
        // which also matches until the file appears.
        const TFileStamp now = StampNow(folder / picture);
        const auto made = thumbnails.find(picture);
        if ((made != thumbnails.end() && made->second.stamp == now) ||
            thumbnailsAsked.contains(picture)) {
            continue;
        }
        thumbnailsAsked.insert(picture);
        decoder.Run([this, picture, path = folder / picture, now] {
            TThumbnail thumbnail{{}, {}, now};
            const TFileKind kind = FileKindOf(path.string());
            if (now.inode == 0) {
                thumbnail.problem = QStringLiteral("нет");
            } else if (kind.kind == TFileKind::TKind::Other) {
                // The decoder's refusal would name it in the program's English.
                thumbnail.problem =
                    QStringLiteral("не обычный файл: ") + QString::fromStdString(kind.word);
            } else {
                try {
                    // Only the part a cell shows, under the program's own bounds.
                    thumbnail.image =
                        ToQImage(TPicture::Load(path.string()).Part({0, 0, kCellSide, kCellSide}));
                } catch (const TPictureError& error) {
                    thumbnail.problem = QString::fromStdString(error.what());
                } catch (const std::exception& error) {
                    thumbnail.problem = QStringLiteral("не показывается: ") + error.what();
                }
            }
            QMetaObject::invokeMethod(
                this,
                [this, picture, thumbnail] {
                    // Cleared on delivery, so that a picture changed later can be asked for again.
                    thumbnailsAsked.erase(picture);
                    thumbnails[picture] = thumbnail;
                    pictures->SetThumbnail(picture, thumbnail.image, thumbnail.problem);
                    emit ThumbnailsChanged();
                },
                Qt::QueuedConnection);
        });
    }
}

// Writes the drafts of modified documents without waiting for their timers, and returns once the
// jobs are finished.
void TLessonsModel::WriteDrafts() {
    for (int i = 0; i < kDocuments; ++i) {
        WriteDraft(i);
    }
    drafts.Finish();
}

// A file that was read counts as changed when it is replaced or gone, one that was missing when
// something appears. An unreadable file has exists false too, so it counts as changed while it is
// there, and a notice from the disk makes the model try it again.
bool TLessonsModel::StampChanged(int index) const {
    const TDocument& document = documents.at(index);
    const TFileStamp now = StampNow(PathOf(index));
    if (!document.exists) {
        return now.inode != 0;
    }
    return !(now == document.stamp);
}

void TLessonsModel::Save(int index) { SaveBytes(index, false); }
void TLessonsModel::SaveOver(int index) { SaveBytes(index, true); }

// Throws before anything is written if the document cannot be edited, or if the file changed on
// disk and overChanged is false. The typed text then stays as it was, and the caller may go on
// with SaveOver.
void TLessonsModel::SaveBytes(int index, bool overChanged) {
    TDocument& document = documents.at(index);
    const std::string shownFile = "«" + document.taskFile + "»";
    if (!document.editable) {
        throw TSaveError(document.note.toStdString());
    }
    document.checkTimer->stop();
    const bool changed = StampChanged(index);
    if (changed && !overChanged) {
        throw TChangedOnDisk("файл " + shownFile +
                             " изменён на диске другой программой после того, как был открыт");
    }
    // All three conditions are needed: an unmodified document is still written when its file is
    // missing, or when it is to replace another program's file.
    if (!document.modified && !changed && document.exists) {
        return; // the file holds these bytes already
    }
    const std::string bytes = document.read->BytesFor(*document.shown);
    const fs::path path = PathOf(index);
    // The other program's file is kept as a version of its own kind.
    SaveSafely(
        path, bytes,
        TSaveOptions{changed ? TVersionReason::Foreign : TVersionReason::Save, beforeRename});
    // Built anew from the bytes written, so later edits are compared and encoded against what is
    // now on disk.
    document.read = std::make_shared<TTaskDocument>(bytes);
    document.exists = true;
    // Without the new stamp the watcher's notice of this very save would look like another
    // program's change.
    document.stamp = StampNow(path);
    document.note.clear();
    // Has to be worked out before shown is replaced; the editor is told to reload its text when
    // what was written reads back differently.
    const bool same = *document.shown == document.read->Text();
    document.shown = ShownOf(document.read);
    SetModified(index, false);
    RemoveDraft(index);
    ShowHistory(index);
    if (!same) {
        emit TextReplaced(index);
    }
    Check(index);
    CheckFolder();
    emit Saved(index);
}

// Keeps typed text as a version before it is discarded. If the lock or the version fails by
// throwing, Reload and BringBack stop there, before Read has replaced the text.
void TLessonsModel::KeepTyped(int index) {
    TDocument& document = documents.at(index);
    if (!document.modified) {
        return;
    }
    std::vector<TUnencodable> unencodable;
    std::string bytes = document.read->BytesFor(*document.shown, unencodable);
    // Text that CP1251 cannot hold is kept whole, as UTF-8, which the window reads too.
    if (!unencodable.empty()) {
        bytes = *document.shown;
    }
    const TWritersLock lock(folder);
    TVersions(folder).Keep(PathOf(index), bytes, TVersionReason::Discard);
    RemoveDraft(index);
}

void TLessonsModel::Reload(int index) {
    KeepTyped(index);
    Read(index);
    emit TextReplaced(index);
    Check(index);
}

QStandardItemModel* TLessonsModel::History(int document) const {
    return documents.at(document).history;
}

void TLessonsModel::ShowHistory(int index) {
    QStandardItemModel& history = *documents.at(index).history;
    // The old rows go first, so a failure to list the versions leaves an empty history and not
    // that of an earlier state.
    history.clear();
    std::vector<TVersion> versions;
    try {
        versions = TVersions(folder).List(PathOf(index));
    } catch (const std::exception&) {
        // No history to show; the versions' folder says why when a save needs it.
    }
    const QLocale russian(QLocale::Russian);
    for (const TVersion& version : versions) {
        const QDateTime when = QDateTime::fromSecsSinceEpoch(version.replaced.tv_sec);
        auto* row = new QStandardItem(
            russian.toString(when, QStringLiteral("d MMMM yyyy, HH:mm:ss")) +
            QStringLiteral(" — ") + QString::fromStdString(ReasonWords(version.reason)));
        row->setEditable(false);
        // Its name alone, which is ASCII: a folder's name need not be UTF-8.
        row->setData(QString::fromStdString(version.path.filename().string()), kVersionRole);
        history.appendRow(row);
    }
}

// The versions are listed afresh on each call, because the one chosen may have been removed since
// the history was shown.
TVersion TLessonsModel::FindVersion(int index, const QString& name) const {
    for (const TVersion& kept : TVersions(folder).List(PathOf(index))) {
        if (kept.path.filename() == name.toStdString()) {
            return kept;
        }
    }
    throw TFileError("этой версии файла " + documents.at(index).taskFile + " больше нет");
}

QString TLessonsModel::VersionText(int index, const QString& version) const {
    return QString::fromStdString(
        TTaskDocument(TVersions::Read(FindVersion(index, version))).Text());
}

void TLessonsModel::BringBack(int index, const QString& version) {
    // Found first, so that a version that is gone throws before any typed text is put aside.
    const TVersion kept = FindVersion(index, version);
    KeepTyped(index);
    TVersions(folder).Restore(PathOf(index), kept);
    Read(index);
    emit TextReplaced(index);
    Check(index);
    CheckFolder();
}

void TLessonsModel::TakeDraft(int index) {
    TDocument& document = documents.at(index);
    if (!document.draft) {
        return;
    }
    const QString draft = *document.draft;
    // Cleared so that the draft is taken once. Its file stays until a save, KeepTyped or DropDraft
    // removes it, so the text is not lost if the program stops before then.
    document.draft.reset();
    SetText(index, draft);
    emit TextReplaced(index);
}

void TLessonsModel::DropDraft(int index) {
    documents.at(index).draft.reset();
    RemoveDraft(index);
}

void TLessonsModel::WriteDraft(int index) {
    TDocument& document = documents.at(index);
    document.draftTimer->stop();
    if (!document.modified) {
        return;
    }
    // Shares the text as it is now; SetText makes a new string instead of changing this one, so
    // typing on does not disturb the job.
    drafts.Run([this, path = DraftOf(index), lessons = folder, text = document.shown] {
        try {
            std::error_code ignored;
            // A failure is ignored here: without the folder the save below fails, and that is
            // reported.
            fs::create_directory(path.parent_path(), ignored);
            TSaveOptions options;
            options.keepVersion = false;
            options.lessons = lessons;
            SaveSafely(path, *text, options);
        } catch (const std::exception& error) {
            QMetaObject::invokeMethod(
                this,
                [this, why = QString::fromStdString(error.what())] {
                    emit Problem(QStringLiteral("Черновик не записан: ") + why);
                },
                Qt::QueuedConnection);
        }
    });
}

void TLessonsModel::RemoveDraft(int index) {
    // Goes through the same runner as the writes. Unlinking directly could come before a write
    // already handed over, and the draft would be back. A draft that does not exist is no error.
    drafts.Run([path = DraftOf(index)] { ::unlink(path.c_str()); });
}

// Builds the list anew, because the watcher lets go of a file that is removed or replaced by
// renaming. The data folder is watched too, which is how a file that did not exist yet is noticed.
void TLessonsModel::Watch() {
    if (!watcher->files().isEmpty()) {
        watcher->removePaths(watcher->files());
    }
    if (!watcher->directories().isEmpty()) {
        watcher->removePaths(watcher->directories());
    }
    QStringList paths{FromPath(folder / kDataFolder)};
    for (int i = 0; i < kDocuments; ++i) {
        if (documents[i].exists) {
            paths << FromPath(PathOf(i));
        }
    }
    watcher->addPaths(paths);
}

// Rereads the files changed on disk that have no typed text. Where there is some, it is left alone
// and the change is announced, leaving the choice to the receiver.
void TLessonsModel::DiskMayHaveChanged() {
    for (int i = 0; i < kDocuments; ++i) {
        TDocument& document = documents[i];
        if (!StampChanged(i)) {
            continue;
        }
        if (!document.modified) {
            Read(i);
            emit TextReplaced(i);
            Check(i);
        } else {
            const TFileStamp now = StampNow(PathOf(i));
            // One change can bring several notices, so the stamp already announced is remembered
            // and not announced again.
            if (!(now == document.noticed)) {
                document.noticed = now;
                emit ChangedOnDiskWhileEdited(i);
            }
        }
    }
    Watch();
    // Run even if no task file changed, since the notice may be about a picture.
    CheckFolder();
}
