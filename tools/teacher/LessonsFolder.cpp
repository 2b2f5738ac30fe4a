/*
 * Works out where the user's lessons live and fills that folder with the sample files it lacks.
 * MakeLessonsFolder lists the samples, makes the folders and sends each absent file through
 * CopyUnlessThere, which writes a temporary file and links it to the final name. System errors go
 * through Fail, which adds the path and the system's reason to the message.
 */
#include "LessonsFolder.h"

#include "ReadBlocks.h"
#include "quiz/Rules.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
    throw TLessonsFolderError(what + " «" + path.string() + "»: " + std::strerror(error));
}

class TDescriptor {
public:
    explicit TDescriptor(int fd) : fd(fd) {}
    ~TDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return fd; }
    // Gives up ownership and leaves -1, so the destructor does not close the descriptor again.
    int Release() { return std::exchange(fd, -1); }

private:
    int fd;
};

void WriteAll(int fd, const char* bytes, std::size_t size, const fs::path& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        // A signal came before anything was written; the same bytes are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes is reported as a full disk, since repeating it could loop for
        // ever.
        if (written <= 0) {
            Fail("не удалось записать", path, written < 0 ? errno : ENOSPC);
        }
        // write may take less than asked: after 1000 of 4096 bytes the loop goes on with the other
        // 3096.
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void CopyInto(int from, const fs::path& source, int to, const fs::path& target) {
    const int error = ReadBlocks(from, [&](const char* bytes, std::size_t size) {
        WriteAll(to, bytes, size, target);
        return true;
    });
    if (error != 0) {
        Fail("не удалось прочесть", source, error);
    }
    // The data must reach the disk before the link gives it its name, or a crash could leave an
    // incomplete file under that name.
    if (::fsync(to) != 0) {
        Fail("не удалось записать", target, errno);
    }
}

// The copy is written whole under a temporary name and then linked to its own name, which fails
// when anything has that name: so nothing is ever replaced and no half copy is ever seen.
bool CopyUnlessThere(const fs::path& source, const fs::path& target) {
    TDescriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.Get() < 0) {
        Fail("не удалось открыть", source, errno);
    }
    // The temporary file lies beside the target, as a hard link cannot cross file systems:
    // "slog.plv" is written as ".slog.plv." and six random characters.
    std::string scratch =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    TDescriptor to(::mkostemp(scratch.data(), O_CLOEXEC));
    if (to.Get() < 0) {
        Fail("не удалось создать файл в папке", target.parent_path(), errno);
    }
    try {
        CopyInto(from.Get(), source, to.Get(), target);
        // mkostemp creates the file for its owner alone, hence the wider mode. close is called by
        // hand because it can report a late write error, which the destructor would ignore.
        if (::fchmod(to.Get(), 0644) != 0 || ::close(to.Release()) != 0) {
            Fail("не удалось записать", target, errno);
        }
        if (::link(scratch.c_str(), target.c_str()) != 0) {
            // Another process took the name since the caller looked; its file stays and this copy
            // is discarded.
            if (errno != EEXIST) {
                Fail("не удалось записать", target, errno);
            }
            ::unlink(scratch.c_str());
            return false;
        }
    } catch (...) {
        ::unlink(scratch.c_str());
        throw;
    }
    ::unlink(scratch.c_str());
    // Only the temporary name is gone; the linked name keeps the data.
    return true;
}

void MakeFolders(const fs::path& folder) {
    std::error_code failed;
    fs::create_directories(folder, failed);
    // A folder that is already there is no error for create_directories, so its return value is
    // not used.
    if (failed || !fs::is_directory(folder)) {
        Fail("не удалось создать папку", folder, failed ? failed.value() : ENOTDIR);
    }
}

} // namespace

fs::path LessonsFolder(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directories say.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return fs::path(xdgDataHome) / "tikvara";
    }
    if (home != nullptr && home[0] != '\0') {
        return fs::path(home) / ".local/share/tikvara";
    }
    return {};
}

std::vector<std::string> MakeLessonsFolder(const fs::path& samples, const fs::path& lessons) {
    const fs::path from = samples / kDataFolder;
    const fs::path to = lessons / kDataFolder;
    std::error_code failed;
    fs::directory_iterator entries(from, failed);
    if (failed) {
        Fail("нет папки с образцами", from, failed.value());
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : entries) {
        if (entry.is_regular_file(failed)) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting gives a repeatable order of copying and of the names
    // returned.
    std::sort(files.begin(), files.end());
    // Made only after the samples were listed, so a wrong samples path creates no folders.
    MakeFolders(to);
    std::vector<std::string> copied;
    for (const fs::path& file : files) {
        // symlink_status does not follow links, so even a link to nothing counts as present. This
        // test spares needless copies; the link in CopyUnlessThere is what prevents replacing.
        if (!fs::exists(fs::symlink_status(to / file.filename())) &&
            CopyUnlessThere(file, to / file.filename())) {
            copied.push_back(file.filename().string());
        }
    }
    return copied;
}
