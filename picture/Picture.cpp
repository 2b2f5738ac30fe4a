#include "picture/Picture.h"

#include "picture/JpegCache.h"
#include "picture/JpegSource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <span>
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

// One read, retried when a signal interrupts it; 0 at the end of the file. A folder opens for
// reading on Linux and fails only at the first read, so a failed read is reported like a failed
// open.
std::size_t ReadSome(int file, std::uint8_t* into, std::size_t size, const std::string& path) {
    for (;;) {
        const ssize_t got = ::read(file, into, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            ThrowCannotOpen(path, errno);
        }
    }
}

// Whether the bytes end with a JPEG picture's end marker.
bool EndsPicture(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[bytes.size() - 2] == 0xFF && bytes.back() == 0xD9;
}

// Plain system calls: a board loads its picture once per cell, and stdio's own buffer,
// allocation and copy were most of a load. A picture file is small, so it is read into the
// caller's block without asking for its size first, and only a longer file goes on into
// `longer`. A read that comes back short has met the end of a file on a local disk, but some
// network file systems give less than asked for in the middle of a file too: a short read is
// taken for the end only when it ends with the picture's end marker, and otherwise reading goes
// on until a read finds nothing. In a virtual machine the size query, and the read that finds
// nothing, each took about a fifth of a load. Returns the file's bytes, in whichever of the two
// holds them.
std::span<const std::uint8_t> ReadWholeFile(const std::string& path, std::span<std::uint8_t> block,
                                            std::vector<std::uint8_t>& longer) {
    int opened;
    do {
        opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        ThrowCannotOpen(path, errno);
    }
    const TFileCloser closer{opened};
    std::size_t size = 0;
    while (size < block.size()) {
        const std::size_t got = ReadSome(opened, block.data() + size, block.size() - size, path);
        if (got == 0) {
            return block.first(size);
        }
        size += got;
        if (size < block.size() && EndsPicture(block.first(size))) {
            return block.first(size);
        }
    }
    longer.assign(block.begin(), block.end());
    for (;;) {
        const std::size_t got = ReadSome(opened, block.data(), block.size(), path);
        if (got == 0) {
            return longer;
        }
        longer.insert(longer.end(), block.begin(), block.begin() + got);
    }
}

} // namespace

TPicture::TPicture(std::shared_ptr<const TJpegSource> source) : source(std::move(source)) {}

// The bytes are held only as long as the cache needs them to tell whether it has the picture
// already: a board's cells load the same file one after another.
TPicture TPicture::Load(const std::string& path) {
    std::uint8_t block[65536];
    std::vector<std::uint8_t> longer;
    return TPicture(TJpegCache::Instance()->Get(ReadWholeFile(path, block, longer)));
}

TPicture TPicture::FromBytes(const std::vector<std::uint8_t>& bytes) {
    return TPicture(TJpegCache::Instance()->Get(bytes));
}

int TPicture::Width() const { return source->Width(); }

int TPicture::Height() const { return source->Height(); }

std::shared_ptr<const TImage> TPicture::Image() const { return source->Image(); }

long TPicture::DecodeCount() { return TJpegSource::DecodeCount(); }
