#pragma once
#include <functional>
#include <string>

struct TRgb {
    int red = 0;   // 0..255
    int green = 0; // 0..255
    int blue = 0;  // 0..255
};

// The JPEG files of the data folders that tests, fuzz targets and benchmarks write, encoded by
// libjpeg directly so that no code under test makes its own fixtures.

// A baseline JPEG of width x height whose pixel at (x, y) is pixel(x, y); quality: 1..100.
std::string EncodeJpeg(int width, int height, const std::function<TRgb(int x, int y)>& pixel,
                       int quality);
// A baseline JPEG of one flat colour: flat fields come back within a level or two of their
// colour, so that a sampled pixel tells which picture a cell shows.
std::string SolidJpeg(int width, int height, TRgb colour);
