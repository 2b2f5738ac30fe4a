#include "picture/JpegSource.h"

#include "picture/JpegErrors.h"
#include "picture/JpegScans.h"
#include "picture/Picture.h"
#include "picture/PictureFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

// After jpeglib.h, which JpegErrors.h includes.
#include <jerror.h>

namespace {

enum class TScanLimit { None, Scans, Blocks };

TScanLimit LimitExceeded(const TScanWork& work) {
    if (work.scans > TPicture::kMostScans) {
        return TScanLimit::Scans;
    }
    return work.blocks > TPicture::kMostScanBlocks ? TScanLimit::Blocks : TScanLimit::None;
}

// The scans that the decoder has begun, for its progress hook, through cinfo->client_data.
struct TScanWatch {
    int scans;
    std::int64_t blocks; // of the scans watched
    TScanLimit exceeded;
};

// Called by libjpeg between the rows of every scan as it reads them, so that a picture of more
// scans than any real one stops right after the scan header past the limit. The markers have
// been counted before the decode began; this holds the decoder to the limits as it sees them.
void WatchScans(j_common_ptr cinfo) {
    const auto* decompressor = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* watch = static_cast<TScanWatch*>(cinfo->client_data);
    if (decompressor->input_scan_number > watch->scans) {
        watch->scans = decompressor->input_scan_number;
        for (int i = 0; i < decompressor->comps_in_scan; ++i) {
            const jpeg_component_info* component = decompressor->cur_comp_info[i];
            watch->blocks += std::int64_t{component->width_in_blocks} *
                             std::int64_t{component->height_in_blocks};
        }
    }
    watch->exceeded = LimitExceeded(TScanWork{watch->scans, watch->blocks});
    if (watch->exceeded != TScanLimit::None) {
        StopDecoding(cinfo);
    }
}

TPictureHeader::TColours ColoursOf(J_COLOR_SPACE space) {
    switch (space) {
    case JCS_GRAYSCALE:
        return TPictureHeader::TColours::Grey;
    case JCS_YCbCr:
    case JCS_RGB:
        return TPictureHeader::TColours::Colour;
    case JCS_CMYK:
        return TPictureHeader::TColours::Cmyk;
    case JCS_YCCK:
        return TPictureHeader::TColours::Ycck;
    default:
        return TPictureHeader::TColours::Other;
    }
}

// Where libjpeg reads a picture from: its bytes in memory, or its file a block at a time.
struct TInput {
    const std::uint8_t* data;
    std::size_t size;
    const TPictureFile* file; // when set, the bytes are the file's
};

constexpr std::size_t kFileBlock = 64 << 10;

// libjpeg's source manager for a file, read at its own offset. A plain struct, since it lives in
// the frame of the caller of CallCatching.
struct TFileInput {
    jpeg_source_mgr manager; // first: libjpeg hands back a pointer to it
    const TPictureFile* file;
    std::int64_t at;
    std::int64_t left; // a file that goes on past the most that a picture may have ends there
    JOCTET block[kFileBlock];
};

void StartFile(j_decompress_ptr) {}

void EndFile(j_decompress_ptr) {}

// At the end of the file, or at an error reading it, the decoder gets an end marker, as from
// bytes in memory that end: it shows the picture as far as it came and fills in the rest.
boolean FillFromFile(j_decompress_ptr cinfo) {
    auto* input = reinterpret_cast<TFileInput*>(cinfo->src);
    ssize_t got = 0;
    if (input->left > 0) {
        got = input->file->ReadAt(
            input->block, static_cast<std::size_t>(std::min<std::int64_t>(input->left, kFileBlock)),
            input->at);
    }
    if (got <= 0) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        input->block[0] = 0xFF;
        input->block[1] = JPEG_EOI;
        got = 2;
    } else {
        input->at += got;
        input->left -= got;
    }
    input->manager.next_input_byte = input->block;
    input->manager.bytes_in_buffer = static_cast<std::size_t>(got);
    return TRUE;
}

void SkipInFile(j_decompress_ptr cinfo, long count) {
    auto* input = reinterpret_cast<TFileInput*>(cinfo->src);
    if (count <= 0) {
        return;
    }
    const auto skipped = static_cast<std::size_t>(count);
    if (skipped <= input->manager.bytes_in_buffer) {
        input->manager.next_input_byte += skipped;
        input->manager.bytes_in_buffer -= skipped;
        return;
    }
    const auto beyond = static_cast<std::int64_t>(skipped - input->manager.bytes_in_buffer);
    input->at += beyond;
    input->left -= beyond;
    input->manager.bytes_in_buffer = 0;
}

// The input set up for libjpeg; fileInput is the caller's, for a file.
void UseInput(j_decompress_ptr cinfo, const TInput& input, TFileInput* fileInput) {
    if (input.file == nullptr) {
        // jpeg_mem_src itself fails on an empty buffer, which is why the error hook goes in
        // first.
        jpeg_mem_src(cinfo, input.data, static_cast<unsigned long>(input.size));
        return;
    }
    fileInput->manager.init_source = StartFile;
    fileInput->manager.fill_input_buffer = FillFromFile;
    fileInput->manager.skip_input_data = SkipInFile;
    fileInput->manager.resync_to_restart = jpeg_resync_to_restart;
    fileInput->manager.term_source = EndFile;
    fileInput->manager.bytes_in_buffer = 0;
    fileInput->manager.next_input_byte = nullptr;
    fileInput->file = input.file;
    fileInput->at = 0;
    fileInput->left = TPictureFile::kMostBytes + 1;
    cinfo->src = &fileInput->manager;
}

// The work that runs under CallCatching: plain data only, the libjpeg objects in the caller.
struct THeaderRead {
    TInput input;
    TFileInput* fileInput;
    jpeg_decompress_struct* cinfo;
    TPictureHeader header;
};

void ReadHeaderWork(void* context) {
    auto& read = *static_cast<THeaderRead*>(context);
    jpeg_create_decompress(read.cinfo);
    UseInput(read.cinfo, read.input, read.fileInput);
    jpeg_read_header(read.cinfo, TRUE);
    read.header.width = static_cast<int>(read.cinfo->image_width);
    read.header.height = static_cast<int>(read.cinfo->image_height);
    read.header.colours = ColoursOf(read.cinfo->jpeg_color_space);
    read.header.progressive = read.cinfo->progressive_mode != 0;
    read.header.multiScan = jpeg_has_multiple_scans(read.cinfo) != 0;
}

// False when libjpeg rejects the header, with its message code in *code.
bool ReadHeader(const TInput& input, TPictureHeader* header, int* code) {
    jpeg_decompress_struct cinfo{};
    TJpegErrors errors;
    TFileInput fileInput;
    cinfo.err = InstallErrors(errors);
    THeaderRead read{input, &fileInput, &cinfo, {}};
    const bool done = CallCatching(errors, ReadHeaderWork, &read);
    jpeg_destroy_decompress(&cinfo);
    *header = read.header;
    *code = errors.manager.msg_code;
    return done;
}

constexpr int kMostParts = 4;

struct TPartRows {
    JDIMENSION left; // inside the picture
    JDIMENSION top;
    JDIMENSION width;
    JDIMENSION height;
    std::uint8_t* pixels; // height rows of bytesPerLine
    std::size_t bytesPerLine;
};

// Where the decoded rows go: the caller allocates every buffer from the header, because the
// decode under CallCatching must not own anything that allocates.
struct TTarget {
    JDIMENSION width; // of the whole picture
    JDIMENSION height;
    int components;
    TPartRows parts[kMostParts];
    int partCount;
    bool everyRow;     // decode every row, whatever the parts
    std::uint8_t* row; // one whole row of the picture
    std::uint32_t palette[256];
    int paletteSize;
    TScanLimit exceeded;
    bool damaged;
    bool outOfMemory;
};

// Copies the row's pixels that lie in the parts; row holds the picture's row y from cropLeft.
void CopyRow(const TTarget& target, JDIMENSION y, JDIMENSION cropLeft) {
    const std::size_t components = static_cast<std::size_t>(target.components);
    for (int i = 0; i < target.partCount; ++i) {
        const TPartRows& part = target.parts[i];
        if (y >= part.top && y < part.top + part.height) {
            const std::uint8_t* from = target.row + (part.left - cropLeft) * components;
            std::copy(from, from + part.width * components,
                      part.pixels + (y - part.top) * part.bytesPerLine);
        }
    }
}

struct TDecodeRun {
    TInput input;
    TFileInput* fileInput;
    jpeg_decompress_struct* cinfo;
    jpeg_progress_mgr* progress;
    TScanWatch* watch;
    TTarget* target;
    bool complete; // every row wanted came out
};

void StartDecode(const TDecodeRun& run) {
    jpeg_decompress_struct* cinfo = run.cinfo;
    jpeg_create_decompress(cinfo);
    run.progress->progress_monitor = WatchScans;
    cinfo->progress = run.progress;
    cinfo->client_data = run.watch;
    UseInput(cinfo, run.input, run.fileInput);
    jpeg_read_header(cinfo, TRUE);
    cinfo->do_block_smoothing = TRUE;
    if (run.target->components == 1) {
        // The one-pass quantizer gives a grey ramp of exactly this many levels.
        cinfo->out_color_space = JCS_GRAYSCALE;
        cinfo->quantize_colors = TRUE;
        cinfo->desired_number_of_colors = 236;
    } else {
        cinfo->out_color_space = JCS_RGB;
    }
    // Without buffered-image mode a progressive picture comes out only once all its scans are in.
    jpeg_start_decompress(cinfo);
}

// Only the rows down to the parts' last are decoded, and of a colour picture only the columns
// around them: an iMCU more on each side, so that the smooth upsampling of colour, which treats
// the edges of a cropped row as the picture's, keeps the parts' pixels exactly those of the
// whole decode. A grey picture goes through the quantizer's dither, whose errors run along every
// row and down to the next: its rows are decoded whole from the top.
void DecodeWork(void* context) {
    auto& run = *static_cast<TDecodeRun*>(context);
    jpeg_decompress_struct& cinfo = *run.cinfo;
    TTarget& target = *run.target;
    StartDecode(run);
    if (cinfo.output_width != target.width || cinfo.output_height != target.height ||
        cinfo.output_components != target.components) {
        return;
    }
    if (cinfo.quantize_colors) {
        target.paletteSize = cinfo.actual_number_of_colors;
        for (int i = 0; i < cinfo.actual_number_of_colors; ++i) {
            const std::uint32_t grey = cinfo.colormap[0][i];
            target.palette[i] = 0xff000000u | grey << 16 | grey << 8 | grey;
        }
    }
    JDIMENSION left = target.everyRow ? 0 : target.width;
    JDIMENSION right = target.everyRow ? target.width : 0;
    JDIMENSION top = target.everyRow ? 0 : target.height;
    JDIMENSION bottom = target.everyRow ? target.height : 0;
    for (int i = 0; i < target.partCount; ++i) {
        const TPartRows& part = target.parts[i];
        left = std::min(left, part.left);
        right = std::max(right, part.left + part.width);
        top = std::min(top, part.top);
        bottom = std::max(bottom, part.top + part.height);
    }
    JDIMENSION cropLeft = 0;
    if (!cinfo.quantize_colors) {
        const JDIMENSION across = static_cast<JDIMENSION>(cinfo.max_h_samp_factor * DCTSIZE);
        const JDIMENSION down = static_cast<JDIMENSION>(cinfo.max_v_samp_factor * DCTSIZE);
        cropLeft = left > across ? left - across : 0;
        const JDIMENSION cropRight = std::min(target.width, right + across);
        if (cropLeft > 0 || cropRight < target.width) {
            JDIMENSION cropWidth = cropRight - cropLeft;
            jpeg_crop_scanline(&cinfo, &cropLeft, &cropWidth);
        }
        if (top > down) {
            jpeg_skip_scanlines(&cinfo, top - down);
        }
        if (target.everyRow && target.height > 1) {
            // Rows skipped are still read from the file and their data decoded, but not turned
            // into pixels: damage anywhere shows as in a whole decode, in a part of its time.
            jpeg_skip_scanlines(&cinfo, target.height - 1);
        }
    }
    while (cinfo.output_scanline < bottom) {
        JSAMPROW row = target.row;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            return;
        }
        CopyRow(target, cinfo.output_scanline - 1, cropLeft);
    }
    // Every row wanted is out; jpeg_finish_decompress would only read on to the end marker, and
    // an error there would throw away a complete picture.
    run.complete = true;
}

// False when the picture could not be decoded down to the rows wanted.
bool DecodeInto(const TInput& input, TTarget* target) {
    jpeg_decompress_struct cinfo{};
    TJpegErrors errors;
    TFileInput fileInput;
    jpeg_progress_mgr progress{};
    TScanWatch watch{0, 0, TScanLimit::None};
    cinfo.err = InstallErrors(errors);
    TDecodeRun run{input, &fileInput, &cinfo, &progress, &watch, target, false};
    const bool finished = CallCatching(errors, DecodeWork, &run);
    jpeg_destroy_decompress(&cinfo);
    target->exceeded = watch.exceeded;
    target->damaged = errors.damaged;
    target->outOfMemory = !finished && errors.manager.msg_code == JERR_OUT_OF_MEMORY;
    return finished && run.complete;
}

std::string Refusal(TScanLimit exceeded) {
    switch (exceeded) {
    case TScanLimit::Scans:
        return TPicture::TooManyScansMessage();
    case TScanLimit::Blocks:
        return TPicture::TooLongScansMessage();
    case TScanLimit::None:
        break;
    }
    return {};
}

TTarget TargetFor(const TPictureHeader& header) {
    TTarget target{};
    target.width = static_cast<JDIMENSION>(header.width);
    target.height = static_cast<JDIMENSION>(header.height);
    target.components = header.colours == TPictureHeader::TColours::Grey ? 1 : 3;
    return target;
}

// Rows padded to whole 32-bit words, the layout QImage can wrap in place.
std::shared_ptr<TImage> BlankImage(const TPictureRect& place, TImage::TFormat format,
                                   std::uint8_t fill) {
    auto image = std::make_shared<TImage>();
    image->left = place.left;
    image->top = place.top;
    image->width = place.width;
    image->height = place.height;
    image->format = format;
    const int components = format == TImage::TFormat::Indexed8 ? 1 : 3;
    image->bytesPerLine = (place.width * components + 3) / 4 * 4;
    image->pixels.assign(static_cast<std::size_t>(image->bytesPerLine) *
                             static_cast<std::size_t>(place.height),
                         fill);
    return image;
}

} // namespace

TJpegSource::TJpegSource(std::vector<std::uint8_t> bytes) : bytes(std::move(bytes)) {
    CheckHeader();
}

TJpegSource::TJpegSource(std::shared_ptr<const TPictureFile> opened) : file(std::move(opened)) {
    if (file->Size() == 0) {
        bytes = file->ReadAll();
        file.reset();
    }
    CheckHeader();
}

void TJpegSource::CheckHeader() {
    int code = 0;
    if (!ReadHeader({bytes.data(), bytes.size(), file.get()}, &header, &code)) {
        throw TPictureError("JPEG error #" + std::to_string(code));
    }
    // The whole picture may be decoded at full scale, and a header of a few bytes may promise
    // thousands of millions of pixels: that would end the program for want of memory instead of
    // showing the error box, so such a picture is refused here.
    if (std::int64_t{header.width} * header.height > kMostPixels) {
        throw TPictureError("JPEG error #" + std::to_string(JERR_IMAGE_TOO_BIG));
    }
    // Decoding would pass over every block of each scan before the first row came out; the
    // markers alone tell a picture of too many scans for a small part of that.
    if (header.multiScan && file) {
        bytes = file->ReadAll();
        file.reset();
    }
    if (header.multiScan) {
        refusal = Refusal(LimitExceeded(CountScanWork(this->bytes.data(), this->bytes.size())));
    }
}

std::shared_ptr<const TImage> TJpegSource::Image() const {
    if (!image) {
        image = Decode({TPictureRect{0, 0, Width(), Height()}}).front();
    }
    return image;
}

std::shared_ptr<const TImage> TJpegSource::ImageNotKept() const {
    return image ? image : Decode({TPictureRect{0, 0, Width(), Height()}}).front();
}

TPictureRect TJpegSource::Clipped(const TPictureRect& wanted) const {
    const int left = std::clamp(wanted.left, 0, Width());
    const int top = std::clamp(wanted.top, 0, Height());
    const int right = std::clamp(wanted.left + wanted.width, left, Width());
    const int bottom = std::clamp(wanted.top + wanted.height, top, Height());
    return {left, top, right - left, bottom - top};
}

std::shared_ptr<const TImage> TJpegSource::Held(const TPictureRect& part) const {
    for (const auto& held : parts) {
        if (TPictureRect{held->left, held->top, held->width, held->height} == part) {
            return held;
        }
    }
    return nullptr;
}

// A picture of several scans is read whole into libjpeg's buffer before any row comes out, for
// each decode: the parts last asked for of other pictures, which the other cells will ask for of
// this one too, come out of the same decode.
std::shared_ptr<const TImage> TJpegSource::Part(const TPictureRect& wanted) const {
    const TPictureRect part = Clipped(wanted);
    if (!refusal.empty()) {
        throw TPictureError(refusal);
    }
    std::erase_if(recentParts, [&](const TPictureRect& recent) { return recent == wanted; });
    recentParts.push_back(wanted);
    if (recentParts.size() > kPartsKept) {
        recentParts.erase(recentParts.begin());
    }
    if (auto held = Held(part)) {
        return held;
    }
    std::vector<TPictureRect> decoded = {part};
    for (auto recent = recentParts.rbegin(); header.multiScan && recent != recentParts.rend();
         ++recent) {
        const TPictureRect other = Clipped(*recent);
        if (other.width > 0 && other.height > 0 && !Held(other) &&
            std::find(decoded.begin(), decoded.end(), other) == decoded.end() &&
            decoded.size() < kPartsKept) {
            decoded.push_back(other);
        }
    }
    auto images = Decode(decoded);
    if (!refusal.empty()) {
        throw TPictureError(refusal);
    }
    for (auto image = images.rbegin(); image != images.rend(); ++image) {
        if (parts.size() == kPartsKept) {
            parts.erase(parts.begin());
        }
        parts.push_back(*image);
    }
    return images.front();
}

std::vector<std::shared_ptr<const TImage>>
TJpegSource::Decode(const std::vector<TPictureRect>& wanted) const {
    static_assert(kPartsKept <= kMostParts);
    const TImage::TFormat format = Grey() ? TImage::TFormat::Indexed8 : TImage::TFormat::Rgb24;
    std::vector<std::shared_ptr<TImage>> images;
    TTarget target = TargetFor(header);
    for (const TPictureRect& part : wanted) {
        images.push_back(BlankImage(part, format, 0));
        if (part.width > 0 && part.height > 0) {
            target.parts[target.partCount++] = {
                static_cast<JDIMENSION>(part.left),
                static_cast<JDIMENSION>(part.top),
                static_cast<JDIMENSION>(part.width),
                static_cast<JDIMENSION>(part.height),
                images.back()->pixels.data(),
                static_cast<std::size_t>(images.back()->bytesPerLine)};
        }
    }
    if (target.partCount > 0) {
        ++decodeCount;
        std::vector<std::uint8_t> row(static_cast<std::size_t>(Width()) *
                                      static_cast<std::size_t>(target.components));
        target.row = row.data();
        if (refusal.empty() && DecodeInto({bytes.data(), bytes.size(), file.get()}, &target)) {
            for (const auto& image : images) {
                image->palette.assign(target.palette, target.palette + target.paletteSize);
            }
        } else {
            if (refusal.empty()) {
                refusal = Refusal(target.exceeded);
            }
            // Damaged past what the decoder fills in: one flat colour, so the cell keeps its
            // place on the board rather than show a half-drawn picture.
            for (std::size_t i = 0; i < images.size(); ++i) {
                images[i] = BlankImage(wanted[i], TImage::TFormat::Rgb24, 128);
            }
        }
    }
    return {images.begin(), images.end()};
}

TPicture::TDecoding TJpegSource::DecodeEveryRow() const {
    if (!refusal.empty()) {
        throw TPictureError(refusal);
    }
    TTarget target = TargetFor(header);
    target.everyRow = true;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(Width()) *
                                  static_cast<std::size_t>(target.components));
    target.row = row.data();
    ++decodeCount;
    const bool decoded = DecodeInto({bytes.data(), bytes.size(), file.get()}, &target);
    if (target.exceeded != TScanLimit::None) {
        refusal = Refusal(target.exceeded);
        throw TPictureError(refusal);
    }
    if (target.outOfMemory) {
        throw std::bad_alloc();
    }
    if (!decoded) {
        return TPicture::TDecoding::Grey;
    }
    return target.damaged ? TPicture::TDecoding::Mended : TPicture::TDecoding::Whole;
}
