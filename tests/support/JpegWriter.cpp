#include "tests/support/JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

std::string EncodeJpeg(int width, int height, const std::function<TRgb(int x, int y)>& pixel,
                       int quality) {
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&compressor, &buffer, &length);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    while (compressor.next_scanline < compressor.image_height) {
        const int y = static_cast<int>(compressor.next_scanline);
        for (int x = 0; x < width; ++x) {
            const TRgb colour = pixel(x, y);
            row[3 * x] = static_cast<JSAMPLE>(colour.red);
            row[3 * x + 1] = static_cast<JSAMPLE>(colour.green);
            row[3 * x + 2] = static_cast<JSAMPLE>(colour.blue);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    std::string bytes(reinterpret_cast<const char*>(buffer), length);
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return bytes;
}

std::string SolidJpeg(int width, int height, TRgb colour) {
    return EncodeJpeg(
        width, height, [colour](int, int) { return colour; }, 95);
}
