#include "picture/JpegSource.h"

#include "picture/Picture.h"

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return; ours jumps back
// to the setjmp of the one function that called into the library. Nothing between the two has
// a destructor to skip, and the C++ exception, if any, is thrown only after
// jpeg_destroy_decompress, so no exception ever unwinds through a libjpeg frame.
struct TJpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<TJpegErrors*>(cinfo->err)->jump, 1);
}

// Warnings (a truncated file, stray bytes) are not the user's business: the picture shows as far
// as it decodes and the library fills in the rest.
void StaySilent(j_common_ptr) {}

jpeg_error_mgr* InstallErrors(TJpegErrors& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    manager->error_exit = JumpOut;
    manager->output_message = StaySilent;
    return manager;
}

struct THeader {
    int width = 0;
    int height = 0;
    bool grayscale = false;
};

// False when libjpeg rejects the header, with its message code in *code.
bool ReadHeader(const std::uint8_t* data, std::size_t size, THeader* header, int* code) {
    jpeg_decompress_struct cinfo;
    TJpegErrors errors;
    cinfo.err = InstallErrors(errors);
    if (setjmp(errors.jump)) {
        *code = errors.manager.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // jpeg_mem_src itself fails on an empty buffer, which is why the hook goes in first.
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    header->width = static_cast<int>(cinfo.image_width);
    header->height = static_cast<int>(cinfo.image_height);
    header->grayscale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Where the decoded rows go: the caller sizes the buffer from the header, because the setjmp
// function below must not own anything that allocates.
struct TTarget {
    std::uint8_t* pixels;
    std::size_t bytesPerLine;
    JDIMENSION width;
    JDIMENSION height;
    int components;
    std::uint32_t palette[256];
    int paletteSize;
};

bool DecodeInto(const std::uint8_t* data, std::size_t size, TTarget* target) {
    jpeg_decompress_struct cinfo;
    TJpegErrors errors;
    cinfo.err = InstallErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.do_block_smoothing = TRUE;
    if (target->components == 1) {
        // The one-pass quantizer gives a grey ramp of exactly this many levels.
        cinfo.out_color_space = JCS_GRAYSCALE;
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = 236;
    } else {
        cinfo.out_color_space = JCS_RGB;
    }
    // Without buffered-image mode a progressive picture comes out only once all its scans are in.
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != target->width || cinfo.output_height != target->height ||
        cinfo.output_components != target->components) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.quantize_colors) {
        target->paletteSize = cinfo.actual_number_of_colors;
        for (int i = 0; i < cinfo.actual_number_of_colors; ++i) {
            const std::uint32_t grey = cinfo.colormap[0][i];
            target->palette[i] = 0xff000000u | grey << 16 | grey << 8 | grey;
        }
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = target->pixels + cinfo.output_scanline * target->bytesPerLine;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
    }
    // Every row is out; jpeg_finish_decompress would only read on to the end marker, and an
    // error there would throw away a complete picture.
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Rows padded to whole 32-bit words, the layout QImage can wrap in place.
std::shared_ptr<TImage> BlankImage(int width, int height, TImage::TFormat format,
                                   std::uint8_t fill) {
    auto image = std::make_shared<TImage>();
    image->width = width;
    image->height = height;
    image->format = format;
    const int components = format == TImage::TFormat::Indexed8 ? 1 : 3;
    image->bytesPerLine = (width * components + 3) / 4 * 4;
    image->pixels.assign(
        static_cast<std::size_t>(image->bytesPerLine) * static_cast<std::size_t>(height), fill);
    return image;
}

} // namespace

TJpegSource::TJpegSource(std::vector<std::uint8_t> bytes) : bytes(std::move(bytes)) {
    THeader header;
    int code = 0;
    if (!ReadHeader(this->bytes.data(), this->bytes.size(), &header, &code)) {
        throw TPictureError("JPEG error #" + std::to_string(code));
    }
    // The whole picture is decoded at full scale when it is first drawn, and a header of a few
    // bytes may promise thousands of millions of pixels: that would end the program for want of
    // memory instead of showing the error box, so such a picture is refused here.
    if (std::int64_t{header.width} * header.height > kMostPixels) {
        throw TPictureError("JPEG error #" + std::to_string(JERR_IMAGE_TOO_BIG));
    }
    width = header.width;
    height = header.height;
    grayscale = header.grayscale;
}

std::shared_ptr<const TImage> TJpegSource::Image() const {
    std::call_once(decoded, [this] { image = Decode(); });
    return image;
}

std::shared_ptr<const TImage> TJpegSource::Decode() const {
    ++decodeCount;
    auto decoded = BlankImage(width, height,
                              grayscale ? TImage::TFormat::Indexed8 : TImage::TFormat::Rgb24, 0);
    TTarget target{};
    target.pixels = decoded->pixels.data();
    target.bytesPerLine = static_cast<std::size_t>(decoded->bytesPerLine);
    target.width = static_cast<JDIMENSION>(width);
    target.height = static_cast<JDIMENSION>(height);
    target.components = grayscale ? 1 : 3;
    if (DecodeInto(bytes.data(), bytes.size(), &target)) {
        decoded->palette.assign(target.palette, target.palette + target.paletteSize);
        return decoded;
    }
    // Damaged past what the decoder fills in: one flat colour of the picture's own size, so the
    // cell keeps its place on the board rather than show a half-drawn picture.
    return BlankImage(width, height, TImage::TFormat::Rgb24, 128);
}
