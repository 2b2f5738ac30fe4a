#pragma once
#include <cstdint>
#include <vector>

struct TImage;

// A picture written as the sample pictures are, for a teacher who adds one: a baseline JPEG,
// every colour sample kept, that the program's decoder reads without a pass per scan. The image
// is Rgb24, or Indexed8 with its palette. Throws TPictureError with libjpeg's message.
std::vector<std::uint8_t> EncodeBaselineJpeg(const TImage& image, int quality = 92);
