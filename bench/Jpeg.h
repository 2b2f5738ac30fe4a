#pragma once
#include <cstdint>
#include <string>
#include <vector>

// libjpeg used directly, as plainly as it can be: what the picture benchmarks' floors are made
// of, and the maker of the JPEG files they load (with the tests' JPEG writer).

using TBytes = std::vector<std::uint8_t>;

// A baseline JPEG of a width x height picture whose colours follow `seed`, so that pictures
// with different seeds are different files that decode differently.
TBytes EncodeJpeg(int width, int height, unsigned seed);
void WriteWholeFile(const std::string& path, const TBytes& bytes); // throws std::runtime_error

// A full-scale decode to 24-bit RGB, rows packed; false for a picture libjpeg cannot decode.
bool DecodeJpeg(const TBytes& bytes, int& width, int& height, std::vector<std::uint8_t>& rgb);

// The least decode of what a board's cells show of a picture file, the part of `cell` x `cell`
// pixels in its middle and the one at its top-left corner: the file read through stdio in 64 KiB
// blocks, once for each part, and each part's rows decoded down to its last, the rows above it
// skipped and the columns beside it cropped (jpeg_skip_scanlines, jpeg_crop_scanline), at full
// scale. False for a file that cannot be read or a picture that libjpeg cannot decode.
bool DecodeForCells(const std::string& path, int cell);
