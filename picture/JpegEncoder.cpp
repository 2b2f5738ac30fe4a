/*
 * Compresses an image into a JPEG in memory through libjpeg, one row at a time. EncodeBaselineJpeg
 * owns the row buffer and the compressor and passes plain pointers to them in a TEncodeRun, since
 * a fatal error leaves EncodeWork by a jump that runs no destructors. EncodeWork sets up the
 * compressor and asks RgbRow for each row in turn. Only after CallCatching has returned is a
 * failure thrown as an exception.
 */
#include "picture/JpegEncoder.h"

#include "picture/JpegErrors.h"
#include "picture/Picture.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// What the work under CallCatching uses; the row buffer belongs to the caller.
struct TEncodeRun {
    const TImage* image;
    int quality;
    jpeg_compress_struct* cinfo;
    unsigned char** buffer; // libjpeg's, grown with malloc
    unsigned long* length;
    std::uint8_t* row; // one row of RGB samples
};

// The RGB samples of the image's row y: the row itself, or its palette's colours.
const std::uint8_t* RgbRow(const TEncodeRun& run, int y) {
    const TImage& image = *run.image;
    const std::uint8_t* pixels =
        image.pixels.data() +
        static_cast<std::size_t>(y) * static_cast<std::size_t>(image.bytesPerLine);
    if (image.format == TImage::TFormat::Rgb24) {
        return pixels;
    }
    for (int x = 0; x < image.width; ++x) {
        // An index past the end of the palette gives black. Colours hold red in the high byte of
        // the low three: 0x102030 is written as 0x10, 0x20, 0x30.
        const std::uint32_t colour =
            pixels[x] < image.palette.size() ? image.palette[pixels[x]] : 0;
        run.row[3 * x] = static_cast<std::uint8_t>(colour >> 16);
        run.row[3 * x + 1] = static_cast<std::uint8_t>(colour >> 8);
        run.row[3 * x + 2] = static_cast<std::uint8_t>(colour);
    }
    // The next call overwrites this buffer, so a row must be compressed before another is asked
    // for.
    return run.row;
}

void EncodeWork(void* context) {
    auto& run = *static_cast<TEncodeRun*>(context);
    jpeg_compress_struct* cinfo = run.cinfo;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, run.buffer, run.length);
    cinfo->image_width = static_cast<JDIMENSION>(run.image->width);
    cinfo->image_height = static_cast<JDIMENSION>(run.image->height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // Needs in_color_space already set, and overwrites quality and sampling factors, so those must
    // follow it.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, run.quality, TRUE);
    // The defaults store the colour-difference components at half resolution; factors of 1
    // throughout keep them at full size.
    for (int component = 0; component < cinfo->num_components; ++component) {
        cinfo->comp_info[component].h_samp_factor = 1;
        cinfo->comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // libjpeg takes rows as writable samples but only reads them.
        JSAMPROW row = const_cast<JSAMPROW>(RgbRow(run, static_cast<int>(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
}

} // namespace

std::vector<std::uint8_t> EncodeBaselineJpeg(const TImage& image, int quality) {
    jpeg_compress_struct cinfo{};
    TJpegErrors errors;
    // Must be in place before jpeg_create_compress, which can itself report a fatal error.
    cinfo.err = InstallErrors(errors);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // A width of zero or less gives an empty row; jpeg_start_compress refuses such a size before
    // RgbRow is called.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width > 0 ? image.width : 0) * 3);
    TEncodeRun run{&image, quality, &cinfo, &buffer, &length, row.data()};
    const bool done = CallCatching(errors, EncodeWork, &run);
    jpeg_destroy_compress(&cinfo);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
    if (!done) {
        throw TPictureError(errors.message);
    }
    return std::vector<std::uint8_t>(buffer, buffer + length);
}
