#pragma once
#include <string>

// What a picture file holds, for the faults that the picture error does not name: a photo saved
// in another format under a ".jpg" name, read from the file's first bytes, and a JPEG in printing
// colours, which the program cannot turn into screen colours and draws grey, from the header that
// the picture library reads.
struct TPictureFacts {
    std::string format;      // "JPEG", "PNG", "GIF", "BMP", "WebP", "TIFF", "HEIC"; "" unknown
    std::string colourModel; // of a JPEG: "CMYK" or "YCCK"; "" for screen colours
};

// The format, from the first bytes only; a file that cannot be read has none. The colour model is
// the picture check's to fill in.
TPictureFacts ReadPictureFacts(const std::string& path);
