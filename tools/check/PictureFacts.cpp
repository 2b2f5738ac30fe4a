#include "PictureFacts.h"

#include "file/RegularFile.h"

#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

// `size` bytes at `offset`, or false when the file has fewer.
bool ReadAt(int file, std::uint64_t offset, std::uint8_t* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t part =
            ::pread(file, into + got, size - got, static_cast<off_t>(offset + got));
        if (part <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(part);
    }
    return true;
}

std::string FormatOf(const std::uint8_t* head) {
    const auto starts = [&](const char* magic) {
        return std::memcmp(head, magic, std::strlen(magic)) == 0;
    };
    if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        return "JPEG";
    }
    if (starts("\x89PNG")) {
        return "PNG";
    }
    if (starts("GIF8")) {
        return "GIF";
    }
    if (starts("BM")) {
        return "BMP";
    }
    if (starts("RIFF") && std::memcmp(head + 8, "WEBP", 4) == 0) {
        return "WebP";
    }
    if (starts("II*") || (starts("MM") && head[2] == 0 && head[3] == '*')) {
        return "TIFF";
    }
    if (std::memcmp(head + 4, "ftyp", 4) == 0 &&
        (std::memcmp(head + 8, "heic", 4) == 0 || std::memcmp(head + 8, "mif1", 4) == 0)) {
        return "HEIC";
    }
    return "";
}

bool IsFrameHeader(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// libjpeg's own rule: four components are YCCK when an Adobe marker says transform 2, else CMYK.
std::string ColourModelOf(int file) {
    constexpr int kMostMarkers = 1000;
    std::uint64_t at = 2;
    bool ycck = false;
    for (int i = 0; i < kMostMarkers; ++i) {
        std::uint8_t marker[4];
        if (!ReadAt(file, at, marker, 4) || marker[0] != 0xFF) {
            return "";
        }
        if (marker[1] == 0xFF) {
            ++at; // a fill byte
            continue;
        }
        if (marker[1] == 0xDA || marker[1] == 0xD9) {
            return "";
        }
        const unsigned length = static_cast<unsigned>(marker[2]) << 8 | marker[3];
        if (marker[1] == 0xEE && length >= 14) {
            std::uint8_t adobe[12];
            if (ReadAt(file, at + 4, adobe, 12) && std::memcmp(adobe, "Adobe", 5) == 0) {
                ycck = adobe[11] == 2;
            }
        }
        if (IsFrameHeader(marker[1])) {
            std::uint8_t components = 0;
            if (!ReadAt(file, at + 9, &components, 1) || components != 4) {
                return "";
            }
            return ycck ? "YCCK" : "CMYK";
        }
        at += 2 + length;
    }
    return "";
}

} // namespace

TPictureFacts ReadPictureFacts(const std::string& path) {
    const TRegularFile regular(path);
    std::uint8_t head[12] = {};
    if (!regular.IsOpen() || !ReadAt(regular.Descriptor(), 0, head, sizeof head)) {
        return {};
    }
    const int file = regular.Descriptor();
    TPictureFacts facts;
    facts.format = FormatOf(head);
    if (facts.format == "JPEG") {
        facts.colourModel = ColourModelOf(file);
    }
    return facts;
}
