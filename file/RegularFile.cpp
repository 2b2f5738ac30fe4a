#include "file/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

TRegularFile::TRegularFile(const std::string& path) {
    int opened;
    // A FIFO would block a plain open until some writer came; a regular file reads the same with
    // the flag as without it. A terminal must not become the reader's controlling one.
    do {
        opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (opened < 0 && errno == EINTR);
    struct stat status {};
    if (opened < 0) {
        error = errno;
        // A socket refuses the open itself, and is still named for what it is.
        if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            found = status.st_mode & S_IFMT;
        }
        return;
    }
    if (::fstat(opened, &status) != 0) {
        error = errno;
        ::close(opened);
        return;
    }
    found = status.st_mode & S_IFMT;
    if (!S_ISREG(status.st_mode)) {
        ::close(opened);
        return;
    }
    file = opened;
    stamp = TFileStamp::Of(status);
}

TRegularFile::~TRegularFile() { Close(); }

TRegularFile::TRegularFile(TRegularFile&& other) noexcept
    : file(std::exchange(other.file, -1)), error(other.error), found(other.found),
      stamp(other.stamp) {}

TRegularFile& TRegularFile::operator=(TRegularFile&& other) noexcept {
    if (this != &other) {
        Close();
        file = std::exchange(other.file, -1);
        error = other.error;
        found = other.found;
        stamp = other.stamp;
    }
    return *this;
}

void TRegularFile::Close() noexcept {
    if (file >= 0) {
        ::close(file);
    }
    file = -1;
}
