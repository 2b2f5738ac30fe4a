#include "ByteFacts.h"

#include "ByteScan.h"
#include "file/BlockSource.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

} // namespace

TByteFacts ScanBytes(const std::string& path) {
    TRegularFile regular(path);
    if (!regular.IsOpen()) {
        return {};
    }
    TBlockSource source;
    source.Open(std::move(regular));
    return ScanBytes(source);
}

TByteFacts ScanBytes(TBlockSource& source) {
    const std::int64_t size = source.Size();
    const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
    TByteScan scan;
    constexpr char kZero = 0;
    // Only as far as the size the file had when it was opened, as the reader reads it.
    for (std::int64_t at = 0; at < size;) {
        // A hole of a sparse file reads as zero bytes, which no fact is about but the one byte
        // that follows a CR or a Ctrl-Z: it is passed over unread.
        if (const std::int64_t data = source.SkipHole(at); data > at) {
            scan.Feed(&kZero, 1);
            at = data;
            continue;
        }
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(size - at, kBlockSize));
        const ssize_t got = source.ReadAt(block.get(), wanted, at);
        if (got <= 0) {
            break;
        }
        scan.Feed(block.get(), static_cast<std::size_t>(got));
        at += got;
    }
    return scan.Facts();
}
