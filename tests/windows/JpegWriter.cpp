/*
 * Compresses a one-colour picture to JPEG in memory with libjpeg and returns the bytes. The calls
 * follow libjpeg's order: error handler, create, destination, parameters, start, scanlines,
 * finish, destroy.
 */
#include "JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

QByteArray SolidJpeg(QSize size, const QColor& colour) {
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // Given a null buffer, libjpeg allocates the output with malloc, so this function has to free
    // it.
    jpeg_mem_dest(&compressor, &buffer, &length);
    compressor.image_width = static_cast<JDIMENSION>(size.width());
    compressor.image_height = static_cast<JDIMENSION>(size.height());
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 95, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    // One RGB row serves for the whole height; pixel x = 2 fills samples 6, 7 and 8.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(size.width()) * 3);
    for (int x = 0; x < size.width(); ++x) {
        row[3 * x] = static_cast<JSAMPLE>(colour.red());
        row[3 * x + 1] = static_cast<JSAMPLE>(colour.green());
        row[3 * x + 2] = static_cast<JSAMPLE>(colour.blue());
    }
    JSAMPROW rows[] = {row.data()};
    while (compressor.next_scanline < compressor.image_height) {
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    // Deep copy, taken before the buffer is freed.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(length));
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return bytes;
}
