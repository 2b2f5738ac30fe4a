/*
 * Replaces a file in steps that leave the old one in place until a single rename. SaveSafely takes
 * the writers' lock, clears left-over temporary files, checks the target, writes and flushes the
 * new bytes beside it, copies the old file as a version, then renames and flushes the folder. A
 * step that fails before the rename throws, and the temporary file's destructor removes it on the
 * way out. A failure of the last flush is different: the new bytes are already in place.
 */
#include "file/SafeSave.h"

#include "file/FileKind.h"
#include "file/LinkTarget.h"
#include "file/RegularFile.h"
#include "file/TemporaryFile.h"
#include "file/WritersLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Cannot(const fs::path& path) {
    return "не удалось сохранить " + InQuotes(path.string());
}

// What the teacher can do about it: a full disk is the common case.
std::string WhatToDo(int error) {
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
        return ". Прежний файл цел. Освободите место на диске и сохраните снова";
    }
    return ". Прежний файл цел";
}

// For a failed system call: the exception carries its errno. Refuse is for a decision made here,
// and leaves Errno() at 0.
[[noreturn]] void Fail(const fs::path& path, const std::string& step, int error) {
    throw TSaveError(Cannot(path) + ": " + step + ": " + std::strerror(error) + WhatToDo(error),
                     error);
}

[[noreturn]] void Refuse(const fs::path& path, const std::string& why) {
    throw TSaveError(Cannot(path) + ": " + why);
}

// A bare file name has an empty parent path, which open would not take, so it becomes the current
// folder.
fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Root may write any file, so for root a file that no one may write is the read-only one.
bool ReadOnly(const fs::path& path, const struct stat& status) {
    if (::geteuid() == 0) {
        return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    }
    // AT_EACCESS asks for the effective user, as a real open would. Only EACCES counts as
    // read-only; other errors are left for the later steps to meet.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// Returns whether the file is there.
bool CheckReplaceable(const fs::path& path, const fs::path& lessons, struct stat& old) {
    // lstat does not follow a link, so a link is seen as one here and not as the file it leads to.
    if (::lstat(path.c_str(), &old) != 0) {
        if (errno != ENOENT) {
            Fail(path, "файл не виден", errno);
        }
        return false;
    }
    if (S_ISLNK(old.st_mode)) {
        // Both kinds of link are refused; only the message differs.
        if (const std::optional<fs::path> out = LinkOutOf(path, lessons)) {
            Refuse(path, "это ссылка на " + InQuotes(out->string()) +
                             " вне папки уроков; через неё ничего не записывается, и она "
                             "оставлена как есть");
        }
        Refuse(path, "это ссылка на другой файл, а заменяется только обычный файл");
    }
    if (!S_ISREG(old.st_mode)) {
        Refuse(path, "это не обычный файл, а " + KindWord(old.st_mode));
    }
    if (ReadOnly(path, old)) {
        Refuse(path, "файл только для чтения, и он не заменяется. Если его можно менять, "
                     "снимите с него защиту от записи и сохраните снова");
    }
    return true;
}

void KeepVersion(const fs::path& path, const fs::path& lessons, const struct stat& old,
                 TVersionReason reason) {
    const TRegularFile file(path);
    if (!file.IsOpen()) {
        // Error() is 0 when the path opened but was no regular file, so EINVAL gives the message a
        // reason.
        Fail(path, "прежний файл не читается для версии",
             file.Error() != 0 ? file.Error() : EINVAL);
    }
    TVersions(lessons).KeepCopy(path, file.Descriptor(), reason,
                                static_cast<mode_t>(old.st_mode & 07777));
}

void SyncFolder(const fs::path& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Some file systems cannot flush a folder (EINVAL); the files themselves are flushed already.
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
        // Kept before close, which may overwrite errno.
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        // Fail is not used here, because its text says that the old file is whole, and the rename
        // has already replaced it.
        throw TSaveError("новое содержимое " + InQuotes(path.string()) +
                             " на месте, но папка не записывается на диск и при сбое питания "
                             "может вернуться прежнее: " +
                             std::strerror(error),
                         error);
    }
    ::close(fd);
}

} // namespace

void SaveSafely(const fs::path& path, std::string_view bytes, const TSaveOptions& options) {
    const fs::path lessons = options.lessons.empty() ? TVersions::LessonsOf(path) : options.lessons;
    const TWritersLock lock(lessons);
    // Needs the lock: it would also remove a temporary file that another save of the same path is
    // still writing.
    TTemporaryFile::RemoveLeftOver(path);
    struct stat old {};
    const bool exists = CheckReplaceable(path, lessons, old);
    TTemporaryFile replacement;
    // 0666 lets the umask decide for a new file, as any editor's new file.
    if (const int error = replacement.Create(path, exists ? old.st_mode & 07777 : 0666, !exists)) {
        Fail(path, "рядом с ним не создаётся временный файл", error);
    }
    if (const int error = replacement.Write(bytes)) {
        Fail(path, "временный файл не записывается", error);
    }
    if (const int error = replacement.Finish()) {
        Fail(path, "временный файл не записывается на диск", error);
    }
    // After the flush, so a disk that fills up while the new bytes are written costs no version,
    // and before the rename, while path still names the old bytes.
    if (exists && options.keepVersion) {
        KeepVersion(path, lessons, old, options.reason);
    }
    if (options.beforeRename) {
        options.beforeRename();
    }
    if (const int error = replacement.RenameOver(path)) {
        Fail(path, "новый файл не встаёт на место прежнего", error);
    }
    SyncFolder(path);
}
