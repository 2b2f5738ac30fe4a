#pragma once
#include "file/FileStamp.h"
#include "picture/Picture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TJpegSource;

// What the cells showed of a picture file of one stamp: its size, the parts that they asked for,
// and why its parts are refused, if they are; and its bytes while a picture still holds them.
struct TShownFile {
    int width = 0;
    int height = 0;
    std::vector<std::pair<TPictureRect, std::shared_ptr<const TImage>>> parts; // newest last
    std::string refusal;
    std::weak_ptr<const TJpegSource> source;
    bool cached = false; // in the cache, whose count of the parts' bytes holds this entry's

    std::shared_ptr<const TImage> Find(const TPictureRect& wanted) const;
    std::size_t Bytes() const;
};

// What the program keeps of the picture files that it has shown, by their stamps: of each file
// what its cells showed, so that a file unchanged is neither read nor decoded again however many
// others were shown in between, and the bytes of the newest file only, for the other parts that
// the rest of a board's cells ask for next. A board's cells load one file after another, and
// every Ok press loads the placeholder again.
class TJpegCache {
public:
    // The calling thread's.
    static TJpegCache& Instance();

    // What was kept of a file of this stamp; null when nothing is.
    std::shared_ptr<TShownFile> Shown(const TFileStamp& stamp);
    // A new entry for a file of this stamp, in place of any of an older version of the file.
    std::shared_ptr<TShownFile> Remember(const TFileStamp& stamp, int width, int height);
    // Keeps `image` as the part `rect` of the entry, in place of its oldest part when it holds
    // kMostParts, and bounds what is kept.
    void AddPart(TShownFile& entry, const TPictureRect& rect, std::shared_ptr<const TImage> image);

    // The newest file's source, when it is of this stamp.
    std::shared_ptr<const TJpegSource> Source(const TFileStamp& stamp) const;
    void KeepSource(const TFileStamp& stamp, std::shared_ptr<const TJpegSource> source);
    // Lets go of the newest file's bytes, before another file is read.
    void DropSource();

    std::size_t Size() const { return shown.size(); }

    // Far more files than a run shows between two showings of one picture; each holds a few
    // cell-sized parts of some kilobytes.
    static constexpr std::size_t kMostFiles = 256;
    static constexpr std::size_t kMostPartBytes = std::size_t{8} << 20;
    // A board's cells ask for two parts, the first cell centring its picture.
    static constexpr std::size_t kMostParts = 4;

private:
    // Lets go of the oldest entries past kMostFiles or kMostPartBytes, keeping the newest.
    void Trim();
    void Drop(std::size_t from); // the entries from this one on

    std::vector<std::pair<TFileStamp, std::shared_ptr<TShownFile>>> shown; // newest first
    // Of all the entries' parts: counted as they come, so that a new part costs no walk over
    // the entries, whose memory lies far apart.
    std::size_t partBytes = 0;
    TFileStamp sourceStamp;
    std::shared_ptr<const TJpegSource> source;
};
