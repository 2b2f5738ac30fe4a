#include "picture/Picture.h"

#include "picture/JpegCache.h"
#include "picture/JpegSource.h"
#include "picture/PictureFile.h"

#include <utility>

// A picture file's state: what the cache keeps of the file's stamp, and its bytes, read again
// only when a part not kept is asked for. A picture compiled in has its source only.
struct TPicture::TState {
    std::string path;
    TFileStamp stamp;
    std::shared_ptr<TShownFile> shown;
    std::shared_ptr<const TJpegSource> source;

    const TJpegSource& Source();
};

namespace {

// The file's header checked, the cache's newest source let go of first, so that no more than one
// file's bytes are in memory at a time, when they are read whole at all.
std::shared_ptr<const TJpegSource> ReadSource(std::shared_ptr<const TPictureFile> file) {
    TJpegCache& cache = TJpegCache::Instance();
    cache.DropSource();
    const TFileStamp stamp = file->Stamp();
    auto source = std::make_shared<const TJpegSource>(std::move(file));
    cache.KeepSource(stamp, source);
    return source;
}

} // namespace

// A file changed since it was loaded is taken as it is now, under its new stamp.
const TJpegSource& TPicture::TState::Source() {
    if (!source) {
        auto file = std::make_shared<const TPictureFile>(path);
        const TFileStamp now = file->Stamp();
        source = ReadSource(std::move(file));
        if (!(now == stamp)) {
            stamp = now;
            shown = TJpegCache::Instance().Remember(stamp, source->Width(), source->Height());
        }
        shown->source = source;
    }
    return *source;
}

TPicture::TPicture(std::shared_ptr<TState> state) : state(std::move(state)) {}

// A file shown before and unchanged is only opened and its stamp compared, as a board loads the
// same picture once for each of its cells: nothing is read, and nothing of the file is kept open.
TPicture TPicture::Load(const std::string& path) {
    TRegularFile opened(path);
    TJpegCache& cache = TJpegCache::Instance();
    auto state = std::make_shared<TState>();
    state->path = path;
    if (TPictureFile::Takes(opened)) {
        state->stamp = opened.Stamp();
        state->shown = cache.Shown(state->stamp);
    }
    if (state->shown) {
        state->source = state->shown->source.lock();
        if (!state->source) {
            state->source = cache.Source(state->stamp);
        }
        return TPicture(std::move(state));
    }
    auto file = std::make_shared<const TPictureFile>(path, std::move(opened));
    state->stamp = file->Stamp();
    state->source = ReadSource(std::move(file));
    state->shown = cache.Remember(state->stamp, state->source->Width(), state->source->Height());
    state->shown->source = state->source;
    return TPicture(std::move(state));
}

TPicture TPicture::FromBytes(const std::vector<std::uint8_t>& bytes) {
    auto state = std::make_shared<TState>();
    state->source = std::make_shared<const TJpegSource>(bytes);
    return TPicture(std::move(state));
}

int TPicture::Width() const { return state->shown ? state->shown->width : state->source->Width(); }

int TPicture::Height() const {
    return state->shown ? state->shown->height : state->source->Height();
}

const TPictureHeader& TPicture::Header() const { return state->Source().Header(); }

TPicture::TDecoding TPicture::DecodeEveryRow() const { return state->Source().DecodeEveryRow(); }

std::shared_ptr<const TImage> TPicture::Image() const { return state->Source().Image(); }

std::shared_ptr<const TImage> TPicture::ImageNotKept() const {
    return state->Source().ImageNotKept();
}

std::shared_ptr<const TImage> TPicture::Part(TPictureRect part) const {
    TShownFile* shown = state->shown.get();
    if (!shown) {
        return state->source->Part(part);
    }
    if (!shown->refusal.empty()) {
        throw TPictureError(shown->refusal);
    }
    if (auto held = shown->Find(part)) {
        return held;
    }
    const TJpegSource& source = state->Source();
    // The source may have taken the file's new version.
    shown = state->shown.get();
    std::shared_ptr<const TImage> image;
    try {
        image = source.Part(part);
    } catch (const TPictureError& error) {
        shown->refusal = error.what();
        throw;
    }
    TJpegCache::Instance().AddPart(*shown, part, image);
    return image;
}

std::string TPicture::TooManyScansMessage() {
    return "JPEG error: more than " + std::to_string(kMostScans) + " scans";
}

std::string TPicture::TooLongScansMessage() {
    return "JPEG error: scans over more than " +
           std::to_string(kMostScanBlocks / ((8192 / 8) * (8192 / 8))) +
           " times the largest picture's blocks";
}

long TPicture::DecodeCount() { return TJpegSource::DecodeCount(); }
