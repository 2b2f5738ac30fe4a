#pragma once
#include "file/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <sys/types.h>

// Where a reader takes its bytes a block at a time: a regular file, or bytes in memory, so that
// text being edited is read by the same code as the file it will become, with no temporary file.
// The file path is plain system calls, with no copy or allocation of its own.
class TBlockSource {
public:
    TBlockSource() = default;
    TBlockSource(const TBlockSource&) = delete;
    TBlockSource& operator=(const TBlockSource&) = delete;

    void Open(TRegularFile file) noexcept;
    // The bytes are not copied: they must stay in place until Close or the next Open.
    void Open(std::string_view bytes) noexcept;
    void Close() noexcept;
    bool IsOpen() const { return file.IsOpen() || inMemory; }
    // The file read, closed for bytes in memory.
    const TRegularFile& File() const { return file; }
    // When it was opened.
    std::int64_t Size() const { return inMemory ? static_cast<std::int64_t>(bytes.size()) : size; }

    // Up to size bytes from the position on, which moves past them: their count, 0 at the end,
    // or -errno. An interrupted read is repeated.
    ssize_t Read(char* into, std::size_t size) noexcept;
    // The same from at, leaving the position where it is.
    ssize_t ReadAt(char* into, std::size_t size, std::int64_t at) noexcept;
    // Where data begins again at or after at, past a hole of a sparse file, and the position moved
    // there; Size() when only a hole is left, and at itself when there is no hole or the file
    // system cannot say.
    std::int64_t SkipHole(std::int64_t at) noexcept;

private:
    TRegularFile file;
    std::int64_t size = 0;
    std::string_view bytes;
    std::size_t position = 0;
    bool inMemory = false;
};
