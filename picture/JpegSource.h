#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picture/Picture.h"

class TPictureFile;

// One JPEG picture with its header checked, decoded through libjpeg when the whole image or a
// part of it is asked for: from its bytes in memory, or from its file a block at a time. Every
// picture loaded from these bytes shares one source.
class TJpegSource {
public:
    // Throws TPictureError "JPEG error #N" when libjpeg rejects the header, and when the header
    // promises more than kMostPixels.
    explicit TJpegSource(std::vector<std::uint8_t> bytes);
    // The same for a file, which is kept open and read in blocks at each decode, so that a
    // large picture's bytes are never in memory whole. A picture of several scans, whose scans
    // are counted before any decode and whose decode holds all its coefficients anyway, and a
    // file that says that it is empty, are read whole. Throws TPictureError like
    // TPictureFile::ReadAll too.
    explicit TJpegSource(std::shared_ptr<const TPictureFile> file);

    int Width() const { return header.width; }
    int Height() const { return header.height; }
    const TPictureHeader& Header() const { return header; }
    // Never fails: a fatal decoder error, or too many scans, gives a mid-grey picture of the
    // header's size.
    std::shared_ptr<const TImage> Image() const;
    // Image() if it has been decoded, else a decode that the source does not keep.
    std::shared_ptr<const TImage> ImageNotKept() const;
    // Throws TPictureError for a picture whose scans exceed TPicture's limits.
    std::shared_ptr<const TImage> Part(const TPictureRect& part) const;
    // See TPicture::DecodeEveryRow.
    TPicture::TDecoding DecodeEveryRow() const;

    static long DecodeCount() { return decodeCount; }

    // The most pixels a picture may have, 8192 x 8192: a larger one is refused with libjpeg's
    // "image too big" error.
    static constexpr std::int64_t kMostPixels = std::int64_t{8192} * 8192;

private:
    // A picture's cells ask for two parts at most: the first cell centres its picture.
    static constexpr std::size_t kPartsKept = 4;

    TPictureRect Clipped(const TPictureRect& wanted) const;
    std::shared_ptr<const TImage> Held(const TPictureRect& part) const;
    // One decode of all the parts, at most kPartsKept of them; grey when it fails.
    std::vector<std::shared_ptr<const TImage>> Decode(const std::vector<TPictureRect>& parts) const;

    void CheckHeader(); // throws as the constructors say
    bool Grey() const { return header.colours == TPictureHeader::TColours::Grey; }

    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const TPictureFile> file; // read in blocks; or null, and the bytes are here
    TPictureHeader header;
    mutable std::shared_ptr<const TImage> image;
    mutable std::vector<std::shared_ptr<const TImage>> parts; // the most recent last
    // Why the parts are refused: the scans' limit exceeded, found from the markers or by the
    // decoder; empty while they are not.
    mutable std::string refusal;

    // Each thread's own, so that the checker may decode on a worker thread of the teacher's
    // window while the window's own thread decodes its pictures.
    static inline thread_local long decodeCount = 0;
    // asked for of any picture, newest last
    static inline thread_local std::vector<TPictureRect> recentParts;
};
