/*
 * Saves a file by writing the new bytes to a temporary file in the same folder, flushing it and
 * renaming it over the target. SaveSafely sets the order: inspect the target, write the
 * replacement, copy the old contents into a second temporary, run the hook, rename the backup,
 * rename the replacement, flush the folder. Each temporary belongs to a TTemporary on the stack,
 * so an exception at any step unwinds through its destructor, which closes and unlinks what was
 * not renamed.
 */
#include "SafeSave.h"

#include "Quoting.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameTries = 100;
// Cannot clash with a real mode, which SaveSafely masks with 07777 and so is never negative.
constexpr int kNewFile = -1;
constexpr std::size_t kCopyBlock = 64 * 1024;

// error is a copy of errno taken before the message is built, so the calls that build it cannot
// change the reason reported.
[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& step, int error) {
    throw TSaveError("не удалось сохранить " + Quoted(path.string()) + ": " + step + ": " +
                     std::strerror(error));
}

// A bare name such as "a.txt" has an empty parent, which open would refuse as a folder.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A hidden file beside the saved one, on the same file system so that rename replaces the saved
// one in a single step; removed again unless it was renamed.
class TTemporary {
public:
    // mode: the permissions to keep, or kNewFile.
    TTemporary(const std::filesystem::path& target, int mode) : target(target) {
        static std::mt19937 names{std::random_device{}()};
        for (int i = 0; i < kNameTries && fd < 0; ++i) {
            // A dot, eight hex digits and the closing zero take 10 of the 16 bytes.
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(names()));
            std::string name = ".";
            name += target.filename().string();
            name += suffix;
            path = FolderOf(target) / name;
            // 0666 lets the umask decide for a new file, as any editor's new file.
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            // O_EXCL turns a name already taken into EEXIST, which draws another name; any other
            // error would meet the next name too, so it ends the save at once.
            if (fd < 0 && errno != EEXIST) {
                Fail(target, "рядом с ним не создаётся временный файл", errno);
            }
        }
        // path now holds a name that belongs to some other file. Throwing from the constructor
        // keeps the destructor from running, so that file is not unlinked.
        if (fd < 0) {
            Fail(target, "рядом с ним не создаётся временный файл", EEXIST);
        }
        // Best effort: a memory stick's file system has no permissions to keep and refuses.
        if (mode != kNewFile) {
            ::fchmod(fd, static_cast<mode_t>(mode));
        }
    }
    ~TTemporary() {
        if (fd >= 0) {
            ::close(fd);
        }
        // RenameTo empties path, so a file that has reached its final name is left alone.
        if (!path.empty()) {
            ::unlink(path.c_str());
        }
    }
    // A copy would close the same descriptor and unlink the same file twice.
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written < 0) {
                Fail(target, "временный файл не записывается", errno);
            }
            // write may take only part: of 10 bytes it may take 6, and the loop goes on with the
            // other 4.
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // Flushed to the disk, so that after the rename the new name never points at an empty file.
    void Finish() {
        if (::fsync(fd) != 0) {
            Fail(target, "временный файл не записывается на диск", errno);
        }
        // fd is given up before close, so that a close that fails is not repeated by the
        // destructor on a number that may already be in use again.
        const int closing = fd;
        fd = -1;
        if (::close(closing) != 0) {
            Fail(target, "временный файл не записывается", errno);
        }
    }

    void RenameTo(const std::filesystem::path& name, const std::string& step) {
        if (::rename(path.c_str(), name.c_str()) != 0) {
            Fail(target, step, errno);
        }
        // Only after success: when rename fails, path stays set and the destructor removes the
        // file.
        path.clear();
    }

private:
    std::filesystem::path target;
    std::filesystem::path path;
    int fd = -1;
};

// The previous version, copied rather than linked, so that the backup also works on file systems
// without hard links (memory sticks).
void CopyInto(const std::filesystem::path& path, TTemporary& copy) {
    // The path may have changed since SaveSafely looked at it: O_NOFOLLOW refuses a link, and
    // O_NONBLOCK keeps a pipe from blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        Fail(path, "прежний файл не читается для копии", errno);
    }
    char block[kCopyBlock];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Kept because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            Fail(path, "прежний файл не читается для копии", error);
        }
        if (got == 0) {
            break;
        }
        // The descriptor is a plain int with no owner, so it is closed by hand before the
        // exception goes on.
        try {
            copy.Write(std::string_view(block, static_cast<std::size_t>(got)));
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    ::close(fd);
    copy.Finish();
}

// A rename changes the folder, not the file, so the new name is on the disk only once the folder
// is flushed.
void SyncFolder(const std::filesystem::path& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Some file systems cannot flush a folder (EINVAL); the files themselves are flushed already.
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        // Not worded through Fail, because by now the new contents are already in place.
        throw TSaveError("новое содержимое " + Quoted(path.string()) +
                         " на месте, но папка не записывается на диск и при сбое питания может "
                         "вернуться прежнее: " +
                         std::strerror(error));
    }
    ::close(fd);
}

} // namespace

std::filesystem::path BackupPath(const std::filesystem::path& path) {
    std::filesystem::path backup = path;
    // Appended to the whole name, not put in place of the extension: "a.txt" gives "a.txt.bak".
    backup += ".bak";
    return backup;
}

void SaveSafely(const std::filesystem::path& path, std::string_view bytes) {
    SaveSafely(path, bytes, [] {});
}

void SaveSafely(const std::filesystem::path& path, std::string_view bytes,
                const std::function<void()>& beforeRename) {
    struct stat old {};
    // lstat looks at the link itself, where stat would follow it and hide it from the check below.
    const bool exists = ::lstat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        Fail(path, "файл не виден", errno);
    }
    if (exists && S_ISLNK(old.st_mode)) {
        throw TSaveError("не удалось сохранить " + Quoted(path.string()) +
                         ": это ссылка на другой файл, а заменяется только обычный файл");
    }
    if (exists && !S_ISREG(old.st_mode)) {
        throw TSaveError("не удалось сохранить " + Quoted(path.string()) + ": это не обычный файл");
    }
    const int mode = exists ? static_cast<int>(old.st_mode & 07777) : kNewFile;
    TTemporary replacement(path, mode);
    replacement.Write(bytes);
    replacement.Finish();
    std::optional<TTemporary> backup;
    if (exists) {
        backup.emplace(path, mode);
        CopyInto(path, *backup);
    }
    // The last point at which a throw leaves both the file and its older backup untouched.
    beforeRename();
    // The backup goes first. If the second rename then fails, path still names the old contents
    // and the backup is a copy of them.
    if (backup) {
        backup->RenameTo(BackupPath(path),
                         "прежний файл не сохраняется как " + Quoted(BackupPath(path).string()));
    }
    replacement.RenameTo(path, "новый файл не встаёт на место прежнего");
    SyncFolder(path);
}
