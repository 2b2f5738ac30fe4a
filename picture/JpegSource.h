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
    // Throws TPictureError "JPEG error #N" when libjpeg rejects the header.
    explicit TJpegSource(std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    int Width() const { return width; }
    int Height() const { return height; }
    // Never fails: a fatal decoder error gives a mid-grey picture of the header's size.
    std::shared_ptr<const TImage> Image() const;

    static long DecodeCount() { return decodeCount; }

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
