#include "ByteFacts.h"

#include "ByteScan.h"
#include "file/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

} // namespace

TByteFacts ScanBytes(const std::string& path) {
    const TRegularFile regular(path);
    if (!regular.IsOpen()) {
        return {};
    }
    const int file = regular.Descriptor();
    const off_t fileSize = static_cast<off_t>(regular.Size());
    const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
    TByteScan scan;
    constexpr char kZero = 0;
    // Only as far as the size the file had when it was opened, as the reader reads it.
    for (off_t at = 0; at < fileSize;) {
        // A hole of a sparse file reads as zero bytes, which no fact is about but the one byte
        // that follows a CR or a Ctrl-Z: it is passed over unread.
        off_t data = ::lseek(file, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            data = fileSize;
        }
        if (data > at) {
            scan.Feed(&kZero, 1);
            at = data;
            continue;
        }
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<off_t>(fileSize - at, kBlockSize));
        const ssize_t got = ::pread(file, block.get(), wanted, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        scan.Feed(block.get(), static_cast<std::size_t>(got));
        at += got;
    }
    return scan.Facts();
}
