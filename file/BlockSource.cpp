/*
 * Serves blocks either from a descriptor, with read, pread and lseek, or from a view of memory, as
 * the inMemory flag says. Both Opens begin with Close, so no position or flag carries over from
 * the former source. A file's position is kept by the kernel; the position field counts for memory
 * alone.
 */
#include "file/BlockSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

void TBlockSource::Open(TRegularFile opened) noexcept {
    Close();
    file = std::move(opened);
    size = file.Size();
}

void TBlockSource::Open(std::string_view inMemoryBytes) noexcept {
    Close();
    bytes = inMemoryBytes;
    inMemory = true;
}

void TBlockSource::Close() noexcept {
    file.Close();
    size = 0;
    bytes = {};
    position = 0;
    inMemory = false;
}

ssize_t TBlockSource::Read(char* into, std::size_t wanted) noexcept {
    if (inMemory) {
        // position stays within bytes.size(), so the subtraction cannot wrap.
        const std::size_t got = std::min(wanted, bytes.size() - position);
        std::memcpy(into, bytes.data() + position, got);
        position += got;
        return static_cast<ssize_t>(got);
    }
    ssize_t got;
    do {
        got = ::read(file.Descriptor(), into, wanted);
    } while (got < 0 && errno == EINTR);
    return got < 0 ? -errno : got;
}

ssize_t TBlockSource::ReadAt(char* into, std::size_t wanted, std::int64_t at) noexcept {
    if (inMemory) {
        // Clamped first, so that an offset past the end gives 0 bytes and not a wrapped size: with
        // 10 bytes and at 12, from is 10 and got 0.
        const std::size_t from = std::min(static_cast<std::size_t>(at), bytes.size());
        const std::size_t got = std::min(wanted, bytes.size() - from);
        std::memcpy(into, bytes.data() + from, got);
        return static_cast<ssize_t>(got);
    }
    ssize_t got;
    do {
        got = ::pread(file.Descriptor(), into, wanted, at);
    } while (got < 0 && errno == EINTR);
    return got < 0 ? -errno : got;
}

std::int64_t TBlockSource::SkipHole(std::int64_t at) noexcept {
    if (inMemory) {
        return at;
    }
    const off_t data = ::lseek(file.Descriptor(), at, SEEK_DATA);
    if (data > at) {
        return data;
    }
    if (data < 0 && errno == ENXIO) {
        return size;
    }
    return at;
}
