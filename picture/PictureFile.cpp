#include "picture/PictureFile.h"

#include "picture/Picture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

TPictureFile::TPictureFile(const std::string& path) : TPictureFile(path, TRegularFile(path)) {}

TPictureFile::TPictureFile(const std::string& path, TRegularFile file) : path(path) {
    if (!file.IsOpen()) {
        if (file.Error() != 0) {
            Refuse(std::strerror(file.Error()));
        }
        Refuse(S_ISDIR(file.Found()) ? std::strerror(EISDIR) : "Not a regular file");
    }
    if (file.Size() > kMostBytes) {
        Refuse(std::strerror(EFBIG));
    }
    source.Open(std::move(file));
}

// Plain system calls: a board loads its picture once per cell, and stdio's own buffer,
// allocation and copy were most of a load. The first read asks for one byte more than the file
// holds, so that a file that has grown since it was opened shows; a file on a network file
// system may give less than asked for in the middle, so reading goes on until the file's size is
// in, and past it only while the file goes on, up to one block past the limit.
std::vector<std::uint8_t> TPictureFile::ReadAll() const {
    const auto known = static_cast<std::size_t>(source.Size());
    const auto most = static_cast<std::size_t>(kMostBytes);
    // A file of the kernel's such as /proc/self/pagemap says that it is empty, and takes reads of
    // whole words only: past its first block such a file is read in whole blocks.
    constexpr std::size_t kBlock = 4096;
    std::vector<std::uint8_t> bytes(std::max(known + 1, kBlock));
    std::size_t size = 0;
    for (;;) {
        if (size > most) {
            Refuse(std::strerror(EFBIG));
        }
        if (size == bytes.size()) {
            bytes.resize(std::min(2 * size, most + kBlock));
        }
        const ssize_t got =
            source.Read(reinterpret_cast<char*>(bytes.data() + size), bytes.size() - size);
        if (got < 0) {
            Refuse(std::strerror(static_cast<int>(-got)));
        }
        size += static_cast<std::size_t>(got);
        if (got == 0 || (size == known && size < bytes.size())) {
            bytes.resize(size);
            return bytes;
        }
    }
}

void TPictureFile::Refuse(const char* reason) const {
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(path, failed);
    const std::string shown = failed ? path : full.lexically_normal().string();
    throw TPictureError("Cannot open file \"" + shown + "\". " + reason);
}
