#pragma once
#include <string>

// What a picture file holds, read from its first bytes and its JPEG markers, for the faults that
// the picture error does not name: a photo saved in another format under a ".jpg" name, and a
// JPEG in printing colours, which the program cannot turn into screen colours and draws grey.
struct TPictureFacts {
    std::string format;      // "JPEG", "PNG", "GIF", "BMP", "WebP", "TIFF", "HEIC"; "" unknown
    std::string colourModel; // of a JPEG: "CMYK" or "YCCK"; "" for screen colours
};

// Reads no more than the markers before the first frame header; a file that cannot be read has
// no facts.
TPictureFacts ReadPictureFacts(const std::string& path);
