/*
 * Keeps a file under a hidden random name beside its target until it is put in place. The calls go
 * Create, Write, Finish, then RenameOver or LinkAs. Finish sets fd to -1 and a successful rename
 * or link empties path, so the destructor closes and unlinks just what is left. A save that was
 * killed runs no destructor; RemoveLeftOver finds its file by the form of the name.
 */
#include "file/TemporaryFile.h"

#include "file/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int kNameTries = 100;
constexpr std::string_view kMark = ".tmp-";
constexpr std::size_t kDigits = 8;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// One generator serves the whole process, and the mutex is needed because threads may not share it
// unguarded.
unsigned NextName() {
    static std::mutex guard;
    static std::mt19937 names{std::random_device{}()};
    const std::lock_guard<std::mutex> lock(guard);
    return static_cast<unsigned>(names());
}

} // namespace

TTemporaryFile::~TTemporaryFile() {
    if (fd >= 0) {
        ::close(fd);
    }
    if (!path.empty()) {
        ::unlink(path.c_str());
    }
}

int TTemporaryFile::Create(const std::filesystem::path& target, mode_t mode,
                           bool newFile) noexcept {
    // Appended, where GCC 12's optimizer takes the concatenations for overlapping copies.
    std::string name = ".";
    name += target.filename().string();
    name += kMark;
    for (int i = 0; i < kNameTries; ++i) {
        char digits[kDigits + 1];
        std::snprintf(digits, sizeof digits, "%08x", NextName());
        std::filesystem::path tried = FolderOf(target) / (name + digits);
        // O_EXCL fails on a name already there, even a link, and EEXIST draws another name. A
        // replacement starts as 0600, closed to other users until fchmod sets the old mode, which
        // the umask does not touch.
        fd = ::open(tried.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    newFile ? mode : 0600);
        if (fd >= 0) {
            path = std::move(tried);
            // Best effort: a memory stick's file system has no permissions to keep and refuses.
            if (!newFile) {
                ::fchmod(fd, mode);
            }
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

int TTemporaryFile::Write(std::string_view bytes) noexcept { return WriteAll(fd, bytes); }

int TTemporaryFile::Finish() noexcept {
    // Without this flush before the rename, a power failure could leave the target's name on a
    // file lacking its bytes.
    if (::fsync(fd) != 0) {
        return errno;
    }
    // fd is given up first: Linux frees the descriptor even when close fails, and closing it again
    // could hit another file.
    const int closing = fd;
    fd = -1;
    return ::close(closing) != 0 ? errno : 0;
}

int TTemporaryFile::RenameOver(const std::filesystem::path& to) noexcept {
    if (::rename(path.c_str(), to.c_str()) != 0) {
        return errno;
    }
    path.clear();
    return 0;
}

int TTemporaryFile::LinkAs(const std::filesystem::path& to) noexcept {
    // Unlike rename, link fails with EEXIST when the target is there, so it never replaces a file.
    if (::link(path.c_str(), to.c_str()) != 0) {
        return errno;
    }
    ::unlink(path.c_str());
    path.clear();
    return 0;
}

bool TTemporaryFile::IsTemporaryOf(std::string_view entry, std::string_view name) {
    // For slog.plv the prefix is 1 + 8 + 5 = 14, so .slog.plv.tmp-0012abcd matches with its 22
    // characters.
    const std::size_t prefix = 1 + name.size() + kMark.size();
    return entry.size() == prefix + kDigits && entry[0] == '.' &&
           entry.substr(1, name.size()) == name &&
           entry.substr(1 + name.size(), kMark.size()) == kMark &&
           entry.find_first_not_of("0123456789abcdef", prefix) == std::string_view::npos;
}

void TTemporaryFile::RemoveLeftOver(const std::filesystem::path& target) noexcept {
    std::error_code failed;
    const std::string name = target.filename().string();
    // A folder that cannot be opened gives an empty loop, and nothing is removed.
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(target), failed)) {
        if (IsTemporaryOf(entry.path().filename().string(), name)) {
            ::unlink(entry.path().c_str());
        }
    }
}
