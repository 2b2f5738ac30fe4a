#pragma once
#include <functional>
#include <string>

struct TRgb {
    int red = 0;   // 0..255
    int green = 0; // 0..255
    int blue = 0;  // 0..255
};

// How a JPEG is encoded; the defaults are libjpeg's own but for the quality.
struct TJpegSettings {
    int width = 0;
    int height = 0;
    int quality = 95;  // 1..100
    bool grey = false; // one component, each pixel's red its level
    bool progressive = false;
    int hSampling = 2; // of the luma, against 1 for the chroma: 2 x 2 is 4:2:0
    int vSampling = 2;
    int restartRows = 0; // a restart marker every so many MCU rows, none for 0
};

// The JPEG files of the data folders that tests, fuzz targets and benchmarks write, encoded by
// libjpeg directly, so that no code under test makes its own fixtures.

// pixel(x, y) gives each pixel, row by row from the top, left to right.
std::string EncodeJpeg(const TJpegSettings& settings,
                       const std::function<TRgb(int x, int y)>& pixel);
// A baseline JPEG of one flat colour: flat fields come back within a level or two of their
// colour, so that a sampled pixel tells which picture a cell shows.
std::string SolidJpeg(int width, int height, TRgb colour);
// An 8 x 8 JPEG in printing colours, a light green in ink: CMYK, or YCCK, the same ink stored as
// Adobe stores it. No command-line tool of the test packages writes one.
std::string PrintingJpeg(bool ycck);
