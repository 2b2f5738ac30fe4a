#include "picture/Picture.h"

#include "picture/JpegCache.h"
#include "picture/JpegSource.h"
#include "picture/PictureFile.h"

#include <utility>

TPicture::TPicture(std::shared_ptr<const TJpegSource> source) : source(std::move(source)) {}

TPicture TPicture::Load(const std::string& path) {
    const TPictureFile file(path);
    TJpegCache& cache = TJpegCache::Instance();
    if (auto known = cache.Find(file.Stamp())) {
        return TPicture(std::move(known));
    }
    auto source = std::make_shared<const TJpegSource>(file.ReadAll());
    cache.Keep(file.Stamp(), source);
    return TPicture(std::move(source));
}

TPicture TPicture::FromBytes(const std::vector<std::uint8_t>& bytes) {
    return TPicture(std::make_shared<const TJpegSource>(bytes));
}

int TPicture::Width() const { return source->Width(); }

int TPicture::Height() const { return source->Height(); }

std::shared_ptr<const TImage> TPicture::Image() const { return source->Image(); }

std::shared_ptr<const TImage> TPicture::ImageNotKept() const { return source->ImageNotKept(); }

std::shared_ptr<const TImage> TPicture::Part(TPictureRect part) const { return source->Part(part); }

std::string TPicture::TooManyScansMessage() {
    return "JPEG error: more than " + std::to_string(kMostScans) + " scans";
}

std::string TPicture::TooLongScansMessage() {
    return "JPEG error: scans over more than " +
           std::to_string(kMostScanBlocks / ((8192 / 8) * (8192 / 8))) +
           " times the largest picture's blocks";
}

long TPicture::DecodeCount() { return TJpegSource::DecodeCount(); }
