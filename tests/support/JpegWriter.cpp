/*
 * Turns pixels into JPEG bytes in a string by driving libjpeg through its fixed sequence of setup,
 * defaults, overrides, start, rows and finish. One path asks a callback for each pixel and covers
 * grey and RGB; the flat-colour helper goes through it with a callback that ignores its
 * coordinates. The four-component path runs the sequence itself, since a TRgb cannot carry CMYK.
 */
#include "tests/support/JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

std::string EncodeJpeg(const TJpegSettings& settings,
                       const std::function<TRgb(int x, int y)>& pixel) {
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    // The standard handler prints a fatal error and exits the process, so a width or height of 0
    // ends the run instead of returning an empty string.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // Given a null buffer, libjpeg allocates one and grows it as needed. Pointer and length are
    // final only after jpeg_finish_compress, and the buffer stays the caller's to free, even after
    // jpeg_destroy_compress.
    jpeg_mem_dest(&compressor, &buffer, &length);
    const int components = settings.grey ? 1 : 3;
    compressor.image_width = static_cast<JDIMENSION>(settings.width);
    compressor.image_height = static_cast<JDIMENSION>(settings.height);
    compressor.input_components = components;
    compressor.in_color_space = settings.grey ? JCS_GRAYSCALE : JCS_RGB;
    // Needs in_color_space set already, and resets quality, sampling, restarts and progression, so
    // each override has to come after it.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, settings.quality, TRUE);
    if (!settings.grey) {
        compressor.comp_info[0].h_samp_factor = settings.hSampling;
        compressor.comp_info[0].v_samp_factor = settings.vSampling;
    }
    compressor.restart_in_rows = settings.restartRows;
    if (settings.progressive) {
        jpeg_simple_progression(&compressor);
    }
    jpeg_start_compress(&compressor, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(settings.width) * components);
    while (compressor.next_scanline < compressor.image_height) {
        const int y = static_cast<int>(compressor.next_scanline);
        for (int x = 0; x < settings.width; ++x) {
            const TRgb colour = pixel(x, y);
            JSAMPLE* sample = &row[static_cast<std::size_t>(x) * components];
            sample[0] = static_cast<JSAMPLE>(colour.red);
            if (!settings.grey) {
                sample[1] = static_cast<JSAMPLE>(colour.green);
                sample[2] = static_cast<JSAMPLE>(colour.blue);
            }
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
    return EncodeJpeg({.width = width, .height = height}, [colour](int, int) { return colour; });
}

std::string PrintingJpeg(bool ycck) {
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&compressor, &buffer, &length);
    constexpr int kSide = 8;
    compressor.image_width = kSide;
    compressor.image_height = kSide;
    compressor.input_components = 4;
    compressor.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&compressor);
    // jpeg_set_defaults picks CMYK for CMYK input.
    jpeg_set_colorspace(&compressor, ycck ? JCS_YCCK : JCS_CMYK);
    // The rows go in as CMYK either way: for YCCK libjpeg converts them itself while compressing.
    jpeg_start_compress(&compressor, TRUE);
    // Little cyan and yellow, no magenta, no black, as Adobe's inverted samples say it.
    std::vector<JSAMPLE> row(kSide * 4);
    // Inverted, 255 is no ink: cyan 180 leaves 75 of 255, about 29 percent, and yellow 160 leaves
    // 95, about 37 percent. One buffer serves all eight equal rows.
    for (int x = 0; x < kSide; ++x) {
        row[x * 4 + 0] = 180;
        row[x * 4 + 1] = 255;
        row[x * 4 + 2] = 160;
        row[x * 4 + 3] = 255;
    }
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    std::string bytes(reinterpret_cast<const char*>(buffer), length);
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return bytes;
}
