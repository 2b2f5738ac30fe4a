// Writes a small JPEG in printing colours, which no command-line tool of the test packages makes:
// print-jpeg cmyk|ycck PATH. The checker's fixtures use it for the pictures that the program
// draws grey.
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "cmyk") != 0 && std::strcmp(argv[1], "ycck") != 0)) {
        std::fprintf(stderr, "usage: print-jpeg cmyk|ycck PATH\n");
        return 2;
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    constexpr int kSide = 8;
    cinfo.image_width = kSide;
    cinfo.image_height = kSide;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    // jpeg_set_defaults picks CMYK for CMYK input; YCCK is the same ink stored as Adobe does.
    jpeg_set_colorspace(&cinfo, std::strcmp(argv[1], "ycck") == 0 ? JCS_YCCK : JCS_CMYK);
    jpeg_start_compress(&cinfo, TRUE);
    // A light green in ink: little cyan and yellow, no magenta, no black.
    std::vector<JSAMPLE> row(kSide * 4);
    for (int x = 0; x < kSide; ++x) {
        row[x * 4 + 0] = 180;
        row[x * 4 + 1] = 255;
        row[x * 4 + 2] = 160;
        row[x * 4 + 3] = 255;
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0 ? 0 : 1;
}
