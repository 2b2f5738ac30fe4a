#include "picture/JpegCache.h"

#include "picture/JpegSource.h"

#include <algorithm>

TJpegCache& TJpegCache::Instance() {
    // A cache of its own for each thread: what one thread decoded is never shared with another
    // that may be decoding it at the same time.
    static thread_local TJpegCache instance;
    return instance;
}

std::shared_ptr<const TJpegSource> TJpegCache::Find(const TFileStamp& stamp) {
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&](const auto& entry) { return entry.first == stamp; });
    if (found == kept.end()) {
        return nullptr;
    }
    std::rotate(kept.begin(), found, found + 1);
    return kept.front().second;
}

void TJpegCache::Keep(const TFileStamp& stamp, std::shared_ptr<const TJpegSource> source) {
    // A file of the same device and inode has changed since it was kept.
    std::erase_if(kept, [&](const auto& entry) {
        return entry.first.device == stamp.device && entry.first.inode == stamp.inode;
    });
    kept.insert(kept.begin(), {stamp, std::move(source)});
    std::int64_t bytes = 0;
    for (std::size_t i = 1; i < kept.size(); ++i) {
        bytes += static_cast<std::int64_t>(kept[i].second->ByteCount());
        if (i == kMostFiles || bytes > kMostBytes) {
            kept.resize(i);
            return;
        }
    }
}
