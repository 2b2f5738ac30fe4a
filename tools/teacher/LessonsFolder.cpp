#include "LessonsFolder.h"

#include "file/RegularFile.h"
#include "file/TemporaryFile.h"
#include "file/WholeFile.h"
#include "quiz/Rules.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
    throw TLessonsFolderError(what + " «" + path.string() + "»: " + std::strerror(error));
}

// The copy is written whole under a temporary name and then linked to its own name, which fails
// when anything has that name: so nothing is ever replaced and no half copy is ever seen.
bool CopyUnlessThere(const fs::path& source, const fs::path& target) {
    const TRegularFile from(source);
    if (!from.IsOpen()) {
        Fail("не удалось открыть", source, from.Error() != 0 ? from.Error() : EINVAL);
    }
    TTemporaryFile copy;
    if (const int error = copy.Create(target, 0644, false)) {
        Fail("не удалось создать файл в папке", target.parent_path(), error);
    }
    int writeError = 0;
    const int readError = ReadBlocks(from.Descriptor(), [&](const char* bytes, std::size_t size) {
        writeError = copy.Write(std::string_view(bytes, size));
        return writeError == 0;
    });
    if (readError != 0) {
        Fail("не удалось прочесть", source, readError);
    }
    const int error = writeError != 0 ? writeError : copy.Finish();
    if (error != 0) {
        Fail("не удалось записать", target, error);
    }
    if (const int linkError = copy.LinkAs(target)) {
        if (linkError != EEXIST) {
            Fail("не удалось записать", target, linkError);
        }
        return false;
    }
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
    // Made once: what the teacher deletes from it afterwards stays deleted.
    const fs::file_status there = fs::symlink_status(to, failed);
    if (fs::is_directory(there)) {
        return {};
    }
    if (fs::exists(there)) {
        Fail("не удалось создать папку", to, ENOTDIR);
    }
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
    std::sort(files.begin(), files.end());
    MakeFolders(lessons);
    // Filled under a name of its own and then given its name, so that a start stopped half way
    // leaves no half-made folder that the next start would take as made.
    std::string scratch = (lessons / ".ris-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr) {
        Fail("не удалось создать папку", lessons, errno);
    }
    ::chmod(scratch.c_str(), 0755); // mkdtemp's folder is its maker's alone
    std::vector<std::string> copied;
    try {
        for (const fs::path& file : files) {
            if (CopyUnlessThere(file, fs::path(scratch) / file.filename())) {
                copied.push_back(file.filename().string());
            }
        }
        if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
            const int error = errno;
            fs::remove_all(scratch, failed);
            if (error == EEXIST) {
                return {}; // another start made it meanwhile
            }
            Fail("не удалось создать папку", to, error);
        }
    } catch (...) {
        fs::remove_all(scratch, failed);
        throw;
    }
    return copied;
}
