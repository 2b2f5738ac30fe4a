#include "Picture.h"

#include "JpegCache.h"
#include "JpegSource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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
// reported like a failed open. Plain system calls: a board loads its picture once per cell, and
// stdio's own buffer, allocation and copy were most of a load; a picture file is small, so it is
// read in blocks until a read finds the end, without asking for its size first, which in a
// virtual machine cost as much as a read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    int opened;
    do {
        opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        ThrowCannotOpen(path, errno);
    }
    const TFileCloser closer{opened};
    std::uint8_t block[65536];
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const ssize_t got = ::read(opened, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ThrowCannotOpen(path, errno);
        }
        if (got == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), block, block + got);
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
