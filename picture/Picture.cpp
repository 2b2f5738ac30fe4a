#include "Picture.h"

#include "JpegCache.h"
#include "JpegSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace {

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void ThrowCannotOpen(const std::string& path, int error) {
    std::error_code failed;
    std::filesystem::path full = std::filesystem::absolute(path, failed);
    const std::string shown = failed ? path : full.lexically_normal().string();
    throw TPictureError("Cannot open file \"" + shown + "\". " + std::strerror(error));
}

// A folder opens for reading on Linux and fails only at the first read, so a failed read is
// reported like a failed open.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    const std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        ThrowCannotOpen(path, errno);
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            if (std::ferror(file.get())) {
                ThrowCannotOpen(path, errno != 0 ? errno : EIO);
            }
            return bytes;
        }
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
