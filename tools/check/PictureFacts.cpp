/*
 * Tells a picture's format from its contents, not its name: the file's first 12 bytes are read
 * whole and compared with known signatures. A file that does not open or holds fewer than 12 bytes
 * gets empty facts, like one whose signature is unknown.
 */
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
        // pread may hand over less than asked, so each turn asks for the rest; 0, the file's end,
        // and -1 both give false.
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
    // RIFF also wraps sound and video, so bytes 8 to 11 decide.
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

} // namespace

TPictureFacts ReadPictureFacts(const std::string& path) {
    const TRegularFile regular(path);
    std::uint8_t head[12] = {};
    if (!regular.IsOpen() || !ReadAt(regular.Descriptor(), 0, head, sizeof head)) {
        return {};
    }
    TPictureFacts facts;
    facts.format = FormatOf(head);
    return facts;
}
