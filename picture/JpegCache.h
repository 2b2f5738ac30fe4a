#pragma once
#include "picture/PictureFile.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class TJpegSource;

// The pictures of the last few files read, by their stamps: a board's cells load one file after
// another, and every Ok press loads the placeholder again, which is then neither read nor
// decoded again while its file stays as it was.
class TJpegCache {
public:
    // The calling thread's.
    static TJpegCache& Instance();

    // The source last read from a file of this stamp, if it is still kept.
    std::shared_ptr<const TJpegSource> Find(const TFileStamp& stamp);
    void Keep(const TFileStamp& stamp, std::shared_ptr<const TJpegSource> source);

    std::size_t Size() const { return kept.size(); }

    // A question's picture and the placeholder are in use at a time; the rest is room for a
    // teacher's few pictures that repeat.
    static constexpr std::size_t kMostFiles = 4;
    // The files kept besides the newest hold no more bytes than one file may have.
    static constexpr std::int64_t kMostBytes = TPictureFile::kMostBytes;

private:
    std::vector<std::pair<TFileStamp, std::shared_ptr<const TJpegSource>>> kept; // newest first
};
