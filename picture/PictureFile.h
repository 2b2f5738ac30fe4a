#pragma once
#include "file/BlockSource.h"

#include <cstdint>
#include <string>
#include <vector>

// A picture file of the data folder, open for reading. Only a regular file is taken: a FIFO, a
// device or a folder named like a picture is refused, and opening never blocks, so that a FIFO
// cannot hold the program in open(). A file larger than any real picture is refused unread.
class TPictureFile {
public:
    // 64 MiB. A 48-megapixel phone photo takes 10 to 25 MB, and the largest picture decoded,
    // 8192 x 8192, at the highest quality about 40 MB; a longer file is no picture of ours, and
    // reading it whole would take seconds and as much memory as it is long.
    static constexpr std::int64_t kMostBytes = std::int64_t{64} << 20;

    // Throws TPictureError "Cannot open file \"<absolute path>\". <reason>".
    explicit TPictureFile(const std::string& path);
    // The same for what path named when `file` was opened from it.
    TPictureFile(const std::string& path, TRegularFile file);
    // Whether TPictureFile would take this file: open, regular and not too long.
    static bool Takes(const TRegularFile& file) {
        return file.IsOpen() && file.Size() <= kMostBytes;
    }
    TPictureFile(const TPictureFile&) = delete;
    TPictureFile& operator=(const TPictureFile&) = delete;

    const TFileStamp& Stamp() const { return source.File().Stamp(); }
    std::int64_t Size() const { return source.Size(); } // when it was opened
    // Up to size bytes from at: their count, 0 at the end, or -errno. For a decoder that reads
    // the file a block at a time rather than whole.
    ssize_t ReadAt(std::uint8_t* into, std::size_t size, std::int64_t at) const noexcept {
        return source.ReadAt(reinterpret_cast<char*>(into), size, at);
    }
    // The file's bytes. Reads at most kMostBytes and one block of them, and throws like the
    // constructor when the file has grown past kMostBytes since it was opened.
    std::vector<std::uint8_t> ReadAll() const;

private:
    [[noreturn]] void Refuse(const char* reason) const;

    std::string path;
    // Reading moves its position, which is no part of what the file is.
    mutable TBlockSource source;
};
