/*
 * Makes JPEG bytes in memory for tests and moves bytes between vectors and files. NoisyJpeg goes
 * through the encoder, while ScanBomb assembles its segments by hand with Segment and needs no
 * pixels at all. WithSize patches a finished picture, so its header can disagree with its data.
 */
#include "tests/support/TestJpegs.h"

#include "tests/support/JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<std::uint8_t> NoisyJpeg(const TJpegRecipe& recipe) {
    // The generator's state must not be zero, or it would stay zero. Each call starts from the
    // same seed.
    std::uint32_t noise = 2463534242u;
    // Gradients that differ per channel, under noise that reaches every block's detail.
    const auto level = [&noise](int x, int y, int channel) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // At x 10, y 20 the gradients are 70, 60 and 50 for channels 0, 1 and 2; the noise adds 0
        // to 63, and the sum wraps at 256.
        return ((x * (channel + 1) + y * (3 - channel)) % 256 + static_cast<int>(noise % 64)) % 256;
    };
    const std::string bytes =
        EncodeJpeg({.width = recipe.width,
                    .height = recipe.height,
                    .quality = 85,
                    .grey = recipe.grey,
                    .progressive = recipe.progressive,
                    .hSampling = recipe.hSampling,
                    .vSampling = recipe.vSampling,
                    .restartRows = recipe.restartRows},
                   [&](int x, int y) {
                       if (recipe.grey) {
                           return TRgb{level(x, y, 0)};
                       }
                       // A braced list is evaluated left to right.
                       return TRgb{level(x, y, 0), level(x, y, 1), level(x, y, 2)};
                   });
    return {bytes.begin(), bytes.end()};
}

namespace {

void Segment(std::vector<std::uint8_t>& bytes, std::uint8_t marker,
             const std::vector<std::uint8_t>& payload) {
    // The length counts its own two bytes but not the marker: a payload of 65 bytes gives 67,
    // written 00 43. It has 16 bits, so a payload may hold at most 65533 bytes.
    const std::size_t length = payload.size() + 2;
    bytes.insert(bytes.end(), {0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)});
    bytes.insert(bytes.end(), payload.begin(), payload.end());
}

} // namespace

std::vector<std::uint8_t> ScanBomb(int width, int height, int scans) {
    std::vector<std::uint8_t> bytes = {0xFF, 0xD8};
    std::vector<std::uint8_t> table(65, 1); // table 0 of 8-bit steps, every step 1
    table[0] = 0x00;
    Segment(bytes, 0xDB, table);
    // Progressive frame: 8 bits, one component of id 1, sampled 1 x 1, quantization table 0.
    Segment(bytes, 0xC2,
            {8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
             std::uint8_t(width), 1, 1, 0x11, 0});
    // One Huffman code each, of one bit: a DC difference of 0, an end of block.
    for (const std::uint8_t tableClass : {0x00, 0x10}) {
        // The class, the counts of codes of 1 to 16 bits, and the one symbol, 0.
        std::vector<std::uint8_t> huffman(18, 0);
        huffman[0] = tableClass;
        huffman[1] = 1;
        Segment(bytes, 0xC4, huffman);
    }
    // A progressive picture codes DC and AC in separate scans, DC first. This one is written even
    // when scans is below 1.
    Segment(bytes, 0xDA, {1, 1, 0x00, 0, 0, 0});
    // Each further scan costs 10 bytes: marker, length and six bytes that select coefficients 1 to
    // 63.
    for (int scan = 1; scan < scans; ++scan) {
        Segment(bytes, 0xDA, {1, 1, 0x00, 1, 63, 0});
    }
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> bytes, int width, int height) {
    // From the marker at i, two bytes of length and one of precision put the height at i + 5 and
    // the width at i + 7. The bound keeps i + 8 inside the vector, also for an empty one.
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<std::uint8_t>(height);
            bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<std::uint8_t>(width);
            return bytes;
        }
    }
    throw std::invalid_argument("no frame header");
}

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<std::uint8_t> BytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}
