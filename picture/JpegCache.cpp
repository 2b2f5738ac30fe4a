/*
 * Keeps decoded picture parts in a per-thread list ordered by last use, with the source of a
 * single file beside it. Shown moves the entry it finds to the front, Remember puts a new one
 * there, and both Remember and AddPart let Trim cut the list from its old end. Callers share the
 * entries and may hold one after the list has let go of it. So partBytes must change together with
 * the cached flags: it is the sum of Bytes() over the listed entries.
 */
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
    // Moves the hit to the front and keeps the order of the rest: A B C with C found becomes C A
    // B.
    std::rotate(shown.begin(), found, found + 1);
    return shown.front().second;
}

std::shared_ptr<TShownFile> TJpegCache::Remember(const TFileStamp& stamp, int width, int height) {
    // A file of the same device and inode has changed since it was kept.
    std::erase_if(shown, [&](const auto& entry) {
        if (entry.first.device != stamp.device || entry.first.inode != stamp.inode) {
            return false;
        }
        // Whoever still holds the old entry may add parts to it later; the cleared flag keeps
        // those out of partBytes.
        entry.second->cached = false;
        partBytes -= entry.second->Bytes();
        return true;
    });
    auto entry = std::make_shared<TShownFile>();
    entry->width = width;
    entry->height = height;
    entry->cached = true;
    shown.insert(shown.begin(), {stamp, entry});
    Trim();
    return entry;
}

void TJpegCache::AddPart(TShownFile& entry, const TPictureRect& rect,
                         std::shared_ptr<const TImage> image) {
    const std::size_t bytes = image->pixels.size();
    if (entry.parts.size() == kMostParts) {
        // A dropped entry's bytes were already subtracted whole, and subtracting a part again
        // would wrap the unsigned total.
        if (entry.cached) {
            partBytes -= entry.parts.front().second->pixels.size();
        }
        entry.parts.erase(entry.parts.begin());
    }
    entry.parts.emplace_back(rect, std::move(image));
    if (entry.cached) {
        partBytes += bytes;
        Trim();
    }
}

void TJpegCache::Trim() {
    if (shown.size() <= kMostFiles && partBytes <= kMostPartBytes) {
        return;
    }
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        bytes += shown[i].second->Bytes();
        // The front entry stays even when it alone is over the byte bound. With entries of 5, 2
        // and 3 MiB the sum passes 8 MiB at the third, which goes with all behind it.
        if (i == kMostFiles || (i > 0 && bytes > kMostPartBytes)) {
            Drop(i);
            return;
        }
    }
}

void TJpegCache::Drop(std::size_t from) {
    for (std::size_t i = from; i < shown.size(); ++i) {
        shown[i].second->cached = false;
        partBytes -= shown[i].second->Bytes();
    }
    shown.resize(from);
}

std::shared_ptr<const TJpegSource> TJpegCache::Source(const TFileStamp& stamp) const {
    return source && sourceStamp == stamp ? source : nullptr;
}

void TJpegCache::KeepSource(const TFileStamp& stamp, std::shared_ptr<const TJpegSource> kept) {
    sourceStamp = stamp;
    source = std::move(kept);
}

void TJpegCache::DropSource() { source.reset(); }
