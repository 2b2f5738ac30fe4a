#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

class TJpegSource;

// Hands out one shared source per distinct byte string, so that a board of cells loading the same
// file decodes it once. It holds only weak references: a source dies with its last picture and
// takes its entry with it, so the cache never outgrows the pictures alive.
class TJpegCache : public std::enable_shared_from_this<TJpegCache> {
public:
    static const std::shared_ptr<TJpegCache>& Instance();

    // The live source with exactly these bytes, or a new one with a copy of them; throws
    // TPictureError like TJpegSource for a new one, and then remembers nothing.
    std::shared_ptr<const TJpegSource> Get(std::span<const std::uint8_t> bytes);

    std::size_t Size() const;

private:
    struct TEntry {
        const TJpegSource* source; // alive while its entry is here: its deleter erases it first
        std::weak_ptr<const TJpegSource> weak;
    };

    void Forget(std::size_t hash, const TJpegSource* source);

    mutable std::mutex mutex;
    std::unordered_multimap<std::size_t, TEntry> entries;
    std::weak_ptr<const TJpegSource> lastHandedOut; // the source handed out most recently
};
