/*
 * Encodes small test pictures, writes byte buffers to files and decodes JPEGs through bare
 * libjpeg. Both decoding entry points hand a decompress struct to a helper that holds the setjmp;
 * a libjpeg error jumps back there, destroys the struct and comes out as false. One helper decodes
 * a whole picture from memory, the other a single square part of a picture from an open file.
 */
#include "Jpeg.h"

#include "tests/support/JpegWriter.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <stdexcept>

namespace {

// The manager must stay the first member: libjpeg keeps a pointer to it, and JumpOut casts that
// pointer back to the whole struct to reach the jump buffer.
struct TErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<TErrorJump*>(info->err)->jump, 1); }

// Warnings go unprinted and uncounted, so damage that libjpeg can patch over still decodes as a
// success.
void Quiet(j_common_ptr, int) {}

// setjmp lives here alone, with no object that has a destructor between it and the longjmp.
bool Decompress(jpeg_decompress_struct& info, const TBytes& bytes, std::vector<std::uint8_t>& rgb) {
    TErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOut;
    error.manager.emit_message = Quiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.do_block_smoothing = TRUE;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
    // The caller owns the buffer, so a jump out of the row loop skips no destructor; after a
    // failure it may hold some rows.
    rgb.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// As Decompress, for what DecodeForCells decodes.
// One part of cell x cell pixels, centred or at the top-left corner.
bool DecompressForCells(jpeg_decompress_struct& info, std::FILE* file, JDIMENSION cell,
                        bool centred, std::vector<std::uint8_t>& row) {
    TErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOut;
    error.manager.emit_message = Quiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.do_block_smoothing = TRUE;
    jpeg_start_decompress(&info);
    // The sizes are unsigned, so the comparison must come before the subtraction. For 8000 x 6000
    // and a cell of 41, left is 3979, top 2979 and bottom 3020; a smaller picture starts at 0 and
    // is taken whole.
    JDIMENSION left = centred && info.output_width > cell ? (info.output_width - cell) / 2 : 0;
    JDIMENSION width = std::min(cell, info.output_width - left);
    const JDIMENSION top =
        centred && info.output_height > cell ? (info.output_height - cell) / 2 : 0;
    const JDIMENSION bottom = std::min(info.output_height, top + cell);
    // Works only between start and the first row. It moves left down to a block boundary and
    // widens the row to match: with 16-pixel blocks, 3979 and 41 become 3968 and 52. The row is
    // therefore sized from output_width afterwards.
    jpeg_crop_scanline(&info, &left, &width);
    if (top > 0) {
        jpeg_skip_scanlines(&info, top);
    }
    row.resize(static_cast<std::size_t>(info.output_width) * 3);
    while (info.output_scanline < bottom) {
        JSAMPROW rows = row.data();
        jpeg_read_scanlines(&info, &rows, 1);
    }
    // No jpeg_finish_decompress here: it raises an error when rows are left unread.
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

TBytes EncodeJpeg(int width, int height, unsigned seed) {
    unsigned state = seed * 2654435761u + 12345u;
    const auto pixel = [&](int x, int y) {
        // The noise state runs on from call to call, so the picture depends on the order in which
        // the writer asks for pixels.
        state = state * 1103515245u + 12345u;
        return TRgb{static_cast<int>((x * 6 + seed * 37) & 0xff),
                    static_cast<int>((y * 6 + seed * 91) & 0xff),
                    static_cast<int>((state >> 24) & 0x3f)};
    };
    const std::string bytes = EncodeJpeg({.width = width, .height = height, .quality = 85}, pixel);
    return TBytes(bytes.begin(), bytes.end());
}

void WriteWholeFile(const std::string& path, const TBytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error(path + ": " + std::strerror(errno));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and a failing close counts too, since buffered
    // bytes may reach the disk only then.
    if (std::fclose(file) != 0 || !written) {
        throw std::runtime_error(path + ": cannot write");
    }
}

bool DecodeJpeg(const TBytes& bytes, int& width, int& height, std::vector<std::uint8_t>& rgb) {
    jpeg_decompress_struct info{};
    if (!Decompress(info, bytes, rgb)) {
        return false;
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    return true;
}

bool DecodeForCells(const std::string& path, int cell) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::setvbuf(file, nullptr, _IOFBF, 64 << 10);
    std::vector<std::uint8_t> row;
    bool decoded = true;
    // Each part needs a fresh struct and the file rewound; once one part fails, the other is not
    // tried.
    for (const bool centred : {true, false}) {
        jpeg_decompress_struct info{};
        decoded = decoded && std::fseek(file, 0, SEEK_SET) == 0 &&
                  DecompressForCells(info, file, static_cast<JDIMENSION>(cell), centred, row);
    }
    std::fclose(file);
    return decoded;
}
