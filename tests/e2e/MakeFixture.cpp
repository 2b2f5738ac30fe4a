// Writes the data folder that the end-to-end run plays: one addition question, 2+1=, on level 1,
// a red question picture and a green placeholder, so that a screenshot tells them apart from
// the light-blue square.

#include "tests/support/JpegWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

bool Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path ris = argv[1];
    std::error_code error;
    std::filesystem::create_directories(ris, error);
    // "\xB9" is "№" in CP1251, the task files' code page.
    const bool written = !error &&
                         Write(ris / "slog.plv", "\xB9"
                                                 "1\r\n2+1=\r\n\r\n") &&
                         Write(ris / "1.jpg", SolidJpeg(41, 41, {220, 30, 30})) &&
                         Write(ris / "icon.jpg", SolidJpeg(41, 41, {30, 140, 40}));
    if (!written) {
        std::fprintf(stderr, "cannot write the data folder %s\n", argv[1]);
        return 1;
    }
    return 0;
}
