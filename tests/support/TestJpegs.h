#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Pictures that the picture, cell and teacher tests write: pictures with detail in every pixel,
// so that a part decoded by itself shows any difference from the same part of the whole, and
// pictures with more scans than any real one, written byte by byte.
struct TJpegRecipe {
    const char* name;
    int width;
    int height;
    bool grey = false;
    bool progressive = false;
    int hSampling = 2; // of the luma, against 1 for the chroma: 2 x 2 is 4:2:0
    int vSampling = 2;
    int restartRows = 0; // a restart marker every so many MCU rows
};

std::vector<std::uint8_t> NoisyJpeg(const TJpegRecipe& recipe);

// A progressive grey picture of `scans` scans, none with any data: the first the DC
// coefficients, every other the AC coefficients again. libjpeg still makes a pass over the whole
// picture for each.
std::vector<std::uint8_t> ScanBomb(int width, int height, int scans);

// The bytes with the size in their first frame header replaced (the header's length stays).
std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> bytes, int width, int height);

std::vector<std::uint8_t> BytesOf(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
