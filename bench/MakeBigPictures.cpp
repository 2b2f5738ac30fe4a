// Writes the data folders of the big pictures' benchmarks, in a process of its own so that the
// encoder's memory is no part of the measured one.
//
// make-big-pictures FOLDER [SIDE]: a task file of 60 questions "12+12=" at level 1; as pictures 1
// to 50, and 52 to 54, copies of one baseline 8192 x 8192 photo-like picture, each a file of its
// own; as 51 a progressive 8192 x 8192 picture of about 65 MB, and as 55 the same file again (a
// hard link: the same file, size and modification time); the placeholder a small picture. SIDE
// makes the pictures smaller, for a short run.
//
// make-big-pictures --photos FOLDER: a task file of 5 such questions, and as pictures 1 to 5 and
// the placeholder different phone photos of 8000 x 6000 pixels and about 20 MB.
#include "Jpeg.h"
#include "TaskFiles.h"
#include "tests/support/JpegWriter.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Photo-like detail: gradients under noise of `amplitude` levels, which `seed` varies.
TBytes Noisy(int width, int height, int quality, bool progressive, int amplitude,
             std::uint32_t seed = 0) {
    std::uint32_t noise = 2463534242u + seed * 7919u;
    const auto level = [&](int x, int y, int channel) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const int base = (x / 32 * (channel + 1) + y / 32 * (3 - channel) + seed * 17) % 192;
        return base + static_cast<int>(noise % static_cast<std::uint32_t>(amplitude));
    };
    const std::string bytes = EncodeJpeg(
        {.width = width, .height = height, .quality = quality, .progressive = progressive},
        [&](int x, int y) {
            return TRgb{level(x, y, 0), level(x, y, 1), level(x, y, 2)};
        });
    return TBytes(bytes.begin(), bytes.end());
}

void WritePhotos(const std::filesystem::path& folder) {
    WriteDataFolder(folder, 5);
    for (int n = 0; n <= 5; ++n) {
        const std::string name = n == 0 ? "icon.jpg" : std::to_string(n) + ".jpg";
        const TBytes photo = Noisy(8000, 6000, 90, false, 56, static_cast<std::uint32_t>(n));
        WriteWholeFile((folder / "ris" / name).string(), photo);
        std::cerr << name << ": " << photo.size() << " bytes\n";
    }
}

void WriteBigPictures(const std::filesystem::path& folder, int side) {
    const std::filesystem::path ris = folder / "ris";
    WriteDataFolder(folder, 60);
    const TBytes baseline = Noisy(side, side, 90, false, 64);
    for (int n = 1; n <= 54; ++n) {
        if (n != 51) {
            WriteWholeFile((ris / (std::to_string(n) + ".jpg")).string(), baseline);
        }
    }
    const TBytes progressive = Noisy(side, side, 99, true, 64);
    WriteWholeFile((ris / "51.jpg").string(), progressive);
    std::filesystem::remove(ris / "55.jpg");
    std::filesystem::create_hard_link(ris / "51.jpg", ris / "55.jpg");
    std::cerr << "baseline " << baseline.size() << " bytes, progressive " << progressive.size()
              << " bytes\n";
}

} // namespace

int main(int argc, char** argv) {
    const bool photos = argc == 3 && std::string(argv[1]) == "--photos";
    if ((argc != 2 && argc != 3) ||
        (argc == 3 && std::string(argv[1]).rfind("--", 0) == 0 && !photos)) {
        std::cerr << "usage: make-big-pictures FOLDER [SIDE] | make-big-pictures --photos FOLDER\n";
        return 2;
    }
    try {
        if (photos) {
            WritePhotos(argv[2]);
        } else {
            WriteBigPictures(argv[1], argc == 3 ? std::stoi(argv[2]) : 8192);
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
