#pragma once
#include "FolderFindings.h"
#include "TaskDocument.h"
#include "WorkerThread.h"
#include "file/FileError.h"
#include "file/FileStamp.h"
#include "file/Versions.h"
#include "tools/check/TypedText.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QStandardItemModel;
class TFindingsModel;
class TPicturesModel;

// What a board cell shows of a picture file: its top-left corner, as the program's decoder draws
// it, or why it shows nothing.
struct TThumbnail {
    QImage image;
    QString problem;
    TFileStamp stamp; // of the file it was made from
};

// A task file whose file on disk changed since it was read: another program, a second window or
// a copy saved it. Nothing was written; the teacher chooses whose text to keep.
class TChangedOnDisk : public TSaveError {
public:
    using TSaveError::TSaveError;
};

// The lessons folder of the teacher's window: its four task files as documents, each with the
// text the teacher sees, whether it is changed, the stamp of the file it was read from and the
// checker's findings; the whole folder's findings; the drafts of what is typed. The widgets are
// views over it. The checker runs on a thread of its own and its results come back by signal; a
// result for a text that has changed since is dropped. File names go to the system as the bytes
// they are, so a folder whose name is not UTF-8 works.
class TLessonsModel : public QObject {
    Q_OBJECT

public:
    static constexpr int kDocuments = 4; // in the menu's order
    // Far more than any lesson needs, little enough to hold and check while the teacher types.
    static constexpr std::int64_t kLargestEdited = 1024 * 1024;
    // A draft is written this long after the last key.
    static constexpr int kDraftDelayMs = 2000;
    static constexpr int kCheckDelayMs = 300;
    inline static const std::string kDraftsFolder = "drafts";

    explicit TLessonsModel(QObject* parent = nullptr);
    ~TLessonsModel() override;

    // The folder that holds "ris". Reads the four task files, offers their drafts and checks.
    void Open(const std::filesystem::path& folder);
    void Open(const QString& folder);
    const std::filesystem::path& Folder() const { return folder; }
    QString ShownFolder() const;

    QString Caption(int document) const;
    QString TaskFile(int document) const; // "ris/slog.plv"
    // The text to show; the model keeps what SetText gave it.
    QString Text(int document) const;
    // Whether the file could be read: one that could not is shown read-only and never saved over.
    bool IsEditable(int document) const;
    // What the teacher should know about the file as it was read: missing, read as UTF-8, not
    // readable and why.
    QString Note(int document) const;
    bool IsModified(int document) const;
    // The text of a draft left by a window that stopped before saving, when it differs from the
    // file's.
    std::optional<QString> Draft(int document) const;
    TFindingsModel* Findings(int document) const;
    TFindingsModel* FolderFindings() const { return folderFindings; }
    // The folder's findings as the overview and the pictures page read them.
    const std::vector<TCheckedFile>& CheckedFolder() const { return checkedFolder; }
    TPicturesModel* Pictures() const { return pictures; }
    // The versions kept of a task file, newest first, as rows "2 января 09:30:15 — сохранение"
    // whose kVersionRole is the version's name.
    QStandardItemModel* History(int document) const;
    static constexpr int kVersionRole = Qt::UserRole;
    // The text of a version of the task file as the editor would show it.
    QString VersionText(int document, const QString& version) const;
    // Brings a version back as the task file; the file it replaces is kept as a version too, and
    // so is the text typed and not saved.
    void BringBack(int document, const QString& version);
    // The thumbnails made so far, by picture file ("ris/3.jpg").
    const std::map<std::string, TThumbnail>& Thumbnails() const { return thumbnails; }
    // Makes the thumbnails of these pictures on a thread of its own, those of files changed since
    // too, and says ThumbnailsChanged as they come.
    void WantThumbnails(const std::set<std::string>& wanted);
    // The picture files of the data folder, "ris/3.jpg".
    std::set<std::string> PresentPictures() const;

    // What the teacher typed: checked a moment later, and kept as a draft a little later. The
    // characters that the fixes map («×», «÷», «–», a no-break space in a question) are mapped
    // at once; TextMapped says so, and Mapped tells where.
    void SetText(int document, const QString& text);
    const std::vector<TTypedChange>& Mapped(int document) const;
    // Saves the text. Throws TChangedOnDisk when the file changed since it was read, and
    // TSaveError (TUnencodableText among them); the file on disk is then as it was and the text
    // stays.
    void Save(int document);
    // The same over a file that changed on disk: the teacher chose their own text.
    void SaveOver(int document);
    // Reads the file again, dropping the text typed: «Не сохранять», or the teacher chose the
    // file on disk over their own text. The text typed is kept as a version.
    void Reload(int document);
    void TakeDraft(int document);
    void DropDraft(int document);
    // Checks the folder again, on the worker.
    void CheckFolder();
    // Waits for the checks and drafts asked so far and delivers their results: for tests.
    void FinishChecks();
    // Writes the draft of every changed text now rather than at the next pause, and waits.
    void WriteDrafts();

    // A seam for the tests: runs once the new file is written and flushed, before the rename.
    void SetBeforeRename(std::function<void()> hook) { beforeRename = std::move(hook); }

signals:
    // The text was replaced from outside the editor: opened, read again, a draft taken.
    void TextReplaced(int document);
    void ModifiedChanged(int document, bool modified);
    void FindingsChanged(int document);
    void FolderChecked();
    void ThumbnailsChanged();
    // The file changed on disk while the teacher has unsaved text in it.
    void ChangedOnDiskWhileEdited(int document);
    void DraftFound(int document);
    void Saved(int document);
    void TextMapped(int document);
    // Something went wrong that the teacher should know of, though nothing is lost yet.
    void Problem(const QString& message);

private:
    struct TDocument {
        std::string taskFile;
        QString caption;
        bool editable = false;
        bool exists = false;
        QString note;
        std::shared_ptr<const TTaskDocument> read;
        // UTF-8; shared with the jobs that check it or keep it as a draft, so that no key copies
        // it.
        std::shared_ptr<const std::string> shown;
        std::vector<TTypedChange> mapped; // by the last SetText
        bool modified = false;
        TFileStamp stamp;
        TFileStamp noticed; // of a change on disk the teacher was told of
        std::optional<QString> draft;
        TFindingsModel* findings = nullptr;
        QStandardItemModel* history = nullptr;
        QTimer* checkTimer = nullptr;
        QTimer* draftTimer = nullptr;
        std::shared_ptr<std::atomic<std::uint64_t>> generation;
    };

    void Read(int document);
    void Unreadable(int document, const std::string& why);
    void Check(int document);
    void WriteDraft(int document);
    void KeepTyped(int document);
    void ShowHistory(int document);
    TVersion FindVersion(int document, const QString& name) const; // throws TFileError
    void RemoveDraft(int document);
    void SaveBytes(int document, bool overChanged);
    void SetModified(int document, bool modified);
    void DiskMayHaveChanged();
    bool StampChanged(int document) const;
    std::filesystem::path PathOf(int document) const;
    std::filesystem::path DraftOf(int document) const;
    void Watch();

    std::filesystem::path folder;
    std::array<TDocument, kDocuments> documents;
    TFindingsModel* folderFindings;
    std::vector<TCheckedFile> checkedFolder;
    std::shared_ptr<std::atomic<std::uint64_t>> folderGeneration;
    TPicturesModel* pictures;
    std::map<std::string, TThumbnail> thumbnails;
    std::set<std::string> thumbnailsAsked; // and not come yet
    QFileSystemWatcher* watcher;
    std::function<void()> beforeRename;
    // Declared last so that they stop first, before what their jobs report to.
    TWorkerThread drafts;
    TWorkerThread decoder; // the thumbnails, which a photo of 48 MP makes slow
    TWorkerThread checker;
};
