#include "Picture.h"

#include "JpegCache.h"
#include "JpegSource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

struct TFileCloser {
    int file;
    ~TFileCloser() { ::close(file); }
};

[[noreturn]] void ThrowCannotOpen(const std::string& path, int error) {
    std::error_code failed;
    std::filesystem::path full = std::filesystem::absolute(path, failed);
    const std::string shown = failed ? path : full.lexically_normal().string();
    throw TPictureError("Cannot open file \"" + shown + "\". " + std::strerror(error));
}

// A folder opens for reading on Linux and fails only at the first read, so a failed read is
// reported like a failed open. Plain system calls and a buffer of the file's size: a board loads
// its picture once per cell, and stdio's own buffer, allocation and copy were most of a load.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    int opened;
    do {
        opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        ThrowCannotOpen(path, errno);
    }
    const TFileCloser closer{opened};
    struct stat info {};
    const bool sized = ::fstat(opened, &info) == 0 && info.st_size > 0;
    // One byte more than the size, so that the first read of an unchanged file is not full.
    std::vector<std::uint8_t> bytes(sized ? static_cast<std::size_t>(info.st_size) + 1 : 65536);
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(opened, bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ThrowCannotOpen(path, errno);
        }
        if (got == 0) {
            bytes.resize(size);
            return bytes;
        }
        size += static_cast<std::size_t>(got);
    }
}

} // namespace

TPicture::TPicture(std::shared_ptr<const TJpegSource> source) : source(std::move(source)) {}

TPicture TPicture::Load(const std::string& path) { return FromBytes(ReadWholeFile(path)); }

TPicture TPicture::FromBytes(std::vector<std::uint8_t> bytes) {
    return TPicture(TJpegCache::Instance()->Get(std::move(bytes)));
}

int TPicture::Width() const { return source->Width(); }

int TPicture::Height() const { return source->Height(); }

std::shared_ptr<const TImage> TPicture::Image() const { return source->Image(); }

long TPicture::DecodeCount() { return TJpegSource::DecodeCount(); }
