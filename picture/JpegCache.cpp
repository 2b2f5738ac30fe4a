#include "picture/JpegCache.h"

#include "picture/JpegSource.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace {

std::size_t HashOf(std::span<const std::uint8_t> bytes) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::hash<std::string_view>{}(view);
}

bool SameBytes(const std::vector<std::uint8_t>& held, std::span<const std::uint8_t> bytes) {
    return std::equal(held.begin(), held.end(), bytes.begin(), bytes.end());
}

} // namespace

const std::shared_ptr<TJpegCache>& TJpegCache::Instance() {
    // Every source's deleter holds the cache too, so it outlives the last picture even when that
    // picture is destroyed after this static.
    static const std::shared_ptr<TJpegCache> instance = std::make_shared<TJpegCache>();
    return instance;
}

std::shared_ptr<const TJpegSource> TJpegCache::Get(std::span<const std::uint8_t> bytes) {
    // The cells of a fill load one file after another: comparing the bytes with the last source
    // handed out spares hashing them, which took longer than the comparison. The source is
    // compared, and let go, outside the lock, which its deleter takes.
    std::shared_ptr<const TJpegSource> recent;
    {
        const std::lock_guard lock(mutex);
        recent = lastHandedOut.lock();
    }
    if (recent && SameBytes(recent->Bytes(), bytes)) {
        return recent;
    }
    recent.reset();
    const std::size_t hash = HashOf(bytes);
    {
        const std::lock_guard lock(mutex);
        const auto [first, last] = entries.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            if (SameBytes(it->second.source->Bytes(), bytes)) {
                if (auto live = it->second.weak.lock()) {
                    lastHandedOut = live;
                    return live;
                }
            }
        }
    }
    std::shared_ptr<const TJpegSource> source(
        new TJpegSource(std::vector<std::uint8_t>(bytes.begin(), bytes.end())),
        [cache = shared_from_this(), hash](const TJpegSource* dying) {
            cache->Forget(hash, dying);
            delete dying;
        });
    const std::lock_guard lock(mutex);
    entries.emplace(hash, TEntry{source.get(), source});
    lastHandedOut = source;
    return source;
}

std::size_t TJpegCache::Size() const {
    const std::lock_guard lock(mutex);
    return entries.size();
}

void TJpegCache::Forget(std::size_t hash, const TJpegSource* source) {
    const std::lock_guard lock(mutex);
    const auto [first, last] = entries.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (it->second.source == source) {
            entries.erase(it);
            return;
        }
    }
}
