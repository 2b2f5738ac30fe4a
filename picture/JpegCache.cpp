#include "picture/JpegCache.h"

#include "picture/JpegSource.h"

#include <algorithm>

std::shared_ptr<const TImage> TShownFile::Find(const TPictureRect& wanted) const {
    for (const auto& [rect, image] : parts) {
        if (rect == wanted) {
            return image;
        }
    }
    return nullptr;
}

std::size_t TShownFile::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& part : parts) {
        bytes += part.second->pixels.size();
    }
    return bytes;
}

TJpegCache& TJpegCache::Instance() {
    // A cache of its own for each thread: what one thread decoded is never shared with another
    // that may be decoding it at the same time.
    static thread_local TJpegCache instance;
    return instance;
}

std::shared_ptr<TShownFile> TJpegCache::Shown(const TFileStamp& stamp) {
    const auto found = std::find_if(shown.begin(), shown.end(),
                                    [&](const auto& entry) { return entry.first == stamp; });
    if (found == shown.end()) {
        return nullptr;
    }
    std::rotate(shown.begin(), found, found + 1);
    return shown.front().second;
}

std::shared_ptr<TShownFile> TJpegCache::Remember(const TFileStamp& stamp, int width, int height) {
    // A file of the same device and inode has changed since it was kept.
    std::erase_if(shown, [&](const auto& entry) {
        return entry.first.device == stamp.device && entry.first.inode == stamp.inode;
    });
    auto entry = std::make_shared<TShownFile>();
    entry->width = width;
    entry->height = height;
    shown.insert(shown.begin(), {stamp, entry});
    Trim();
    return entry;
}

void TJpegCache::Trim() {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        bytes += shown[i].second->Bytes();
        if (i == kMostFiles || (i > 0 && bytes > kMostPartBytes)) {
            shown.resize(i);
            return;
        }
    }
}

std::shared_ptr<const TJpegSource> TJpegCache::Source(const TFileStamp& stamp) const {
    return source && sourceStamp == stamp ? source : nullptr;
}

void TJpegCache::KeepSource(const TFileStamp& stamp, std::shared_ptr<const TJpegSource> kept) {
    sourceStamp = stamp;
    source = std::move(kept);
}

void TJpegCache::DropSource() { source.reset(); }
