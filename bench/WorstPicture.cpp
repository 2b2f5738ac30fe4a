// The worst picture files of at most 1 MB that a data folder can hold, each loaded and decoded
// as a cell shows it (TPicture::Load, then Part of 41 x 41), timed to the picture decoded or
// refused: pictures made of empty scans, each scan a pass over the whole picture, at the limit
// of the scans' blocks for the largest picture, 8192 x 8192, and one scan past it; at the limit
// of scans for the tallest picture that its blocks allow, and one scan past it; and 3000 scans
// of the largest. Writes Google Benchmark's JSON, one entry a file: Worst/<file> with its
// real_time and bytes.
#include "picture/Picture.h"
#include "tests/support/TestJpegs.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: worst-picture FOLDER OUT.json\n";
        return 2;
    }
    const std::string folder = argv[1];
    // Scans of one component over 8192 x 8192 pixels, 1024 x 1024 blocks.
    constexpr int kLargestScans = static_cast<int>(TPicture::kMostScanBlocks >> 20);
    constexpr int kTallest =
        static_cast<int>(TPicture::kMostScanBlocks / TPicture::kMostScans / 1024 * 8);
    const struct {
        const char* name;
        int height;
        int scans;
    } files[] = {
        {"AtTheBlockLimit", 8192, kLargestScans},
        {"OneScanPastTheBlocks", 8192, kLargestScans + 1},
        {"AtTheScanLimit", kTallest, TPicture::kMostScans},
        {"OneScanMore", kTallest, TPicture::kMostScans + 1},
        {"ThreeThousandScans", 8192, 3000},
    };
    std::string entries;
    int index = 0;
    for (const auto& file : files) {
        const std::vector<std::uint8_t> bytes = ScanBomb(8192, file.height, file.scans);
        const std::string path = folder + "/" + file.name + ".jpg";
        WriteBytes(path, bytes);
        const auto start = std::chrono::steady_clock::now();
        std::string outcome = "decoded";
        try {
            const auto part = TPicture::Load(path).Part({0, 0, 41, 41});
            if (part->width != 41 || part->height != 41) {
                outcome = "wrong part";
            }
        } catch (const TPictureError&) {
            outcome = "refused";
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cerr << file.name << ": " << bytes.size() << " bytes, " << outcome << " in " << seconds
                  << " s\n";
        if (outcome == "wrong part" || bytes.size() > 1000000) {
            std::cerr << "not the file meant\n";
            return 1;
        }
        entries += std::string(index ? "," : "") + R"({"run_name": "Worst/)" + file.name +
                   R"(", "run_type": "iteration", "repetition_index": 0, "real_time": )" +
                   std::to_string(seconds) + R"(, "time_unit": "s", "bytes": )" +
                   std::to_string(bytes.size()) + "}";
        ++index;
    }
    std::ofstream out(argv[2]);
    out << R"({"benchmarks": [)" << entries << "]}\n";
    return out.flush() ? 0 : 1;
}
