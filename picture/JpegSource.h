#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct TImage;

// The bytes of one JPEG file with its header checked, decoded through libjpeg the first time
// its image is asked for. Every picture loaded from these bytes shares one source.
class TJpegSource {
public:
    // Throws TPictureError "JPEG error #N" when libjpeg rejects the header, and when the header
    // promises more than kMostPixels.
    explicit TJpegSource(std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    int Width() const { return width; }
    int Height() const { return height; }
    // Never fails: a fatal decoder error gives a mid-grey picture of the header's size.
    std::shared_ptr<const TImage> Image() const;

    static long DecodeCount() { return decodeCount; }

    // The most pixels a picture may have, 8192 x 8192: a larger one is refused with libjpeg's
    // "image too big" error.
    static constexpr std::int64_t kMostPixels = std::int64_t{8192} * 8192;

private:
    std::shared_ptr<const TImage> Decode() const;

    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    bool grayscale = false;
    mutable std::once_flag decoded;
    mutable std::shared_ptr<const TImage> image;

    static inline std::atomic<long> decodeCount = 0;
};
