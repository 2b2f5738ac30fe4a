// Writes a small JPEG in printing colours, which no command-line tool of the test packages makes:
// print-jpeg cmyk|ycck PATH. The checker's fixtures use it for the pictures that the program
// draws grey.
#include "tests/support/JpegWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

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
    const std::string bytes = PrintingJpeg(std::strcmp(argv[1], "ycck") == 0);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
