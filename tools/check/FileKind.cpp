/*
 * Tells regular files from everything else in two ways: FileKindOf asks about a path without
 * opening it, while TRegularFile opens the file and holds the descriptor until it is destroyed.
 */
#include "FileKind.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* OtherKindWord(mode_t mode) {
    if (S_ISDIR(mode)) {
        return kFolderWord.c_str();
    }
    if (S_ISFIFO(mode)) {
        return "канал";
    }
    if (S_ISSOCK(mode)) {
        return "сокет";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "устройство";
    }
    return "особый файл";
}

} // namespace

TFileKind FileKindOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == EACCES) {
            return {TFileKind::TKind::NoAccess, std::strerror(errno), 0};
        }
        // Every failure but EACCES ends here, a broken link or a bad path included.
        return {TFileKind::TKind::Missing, {}, 0};
    }
    if (S_ISREG(status.st_mode)) {
        return {TFileKind::TKind::Regular, {}, static_cast<std::int64_t>(status.st_size)};
    }
    return {TFileKind::TKind::Other, OtherKindWord(status.st_mode), 0};
}

TRegularFile::TRegularFile(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait.
    const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (opened < 0) {
        return;
    }
    struct stat status {};
    // Asks the open descriptor, not the path, so the answer holds for the very file that will be
    // read.
    if (::fstat(opened, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(opened);
        return;
    }
    file = opened;
    size = static_cast<std::int64_t>(status.st_size);
}

TRegularFile::~TRegularFile() {
    if (file >= 0) {
        ::close(file);
    }
}
