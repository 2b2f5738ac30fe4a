/*
 * Walks the marker segments of a JPEG without decoding it, and counts its scans and the sample
 * blocks they cover. CountScanWork steps from segment to segment by their lengths; ReadFrame turns
 * a frame header into block counts per component, which ScanBlocks then looks up by the ids in
 * each scan header. Compressed data carry no length, so PastEntropyData searches for their end.
 * Truncated or malformed input ends the walk with what was counted so far.
 */
#include "picture/JpegScans.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMostComponents = 4;

struct TComponent {
    int id = 0;
    std::int64_t blocks = 0;
};

struct TFrame {
    TComponent components[kMostComponents];
    int count = 0;
};

// Big-endian, as JPEG stores its numbers: bytes 0x01 0x2C give 300. The caller makes sure that
// both bytes exist.
int Word(const std::uint8_t* p) { return p[0] << 8 | p[1]; }

// Both divisions round up. For 100 pixels at sampling 1 where the largest is 2, that is 50 samples
// and 7 blocks; at sampling 2 it is 100 samples and 13 blocks.
std::int64_t BlocksAcross(int pixels, int sampling, int most) {
    const std::int64_t sampled = (std::int64_t{pixels} * sampling + most - 1) / most;
    return (sampled + 7) / 8;
}

// A start-of-frame segment's body: precision, height, width, then id, sampling and table for
// each component.
TFrame ReadFrame(const std::uint8_t* body, std::size_t length) {
    TFrame frame;
    if (length < 6) {
        // The empty frame has count 0, so scans that follow it still count as scans but add no
        // blocks.
        return frame;
    }
    const int height = Word(body + 1);
    const int width = Word(body + 3);
    const int count = std::min<int>(body[5], kMostComponents);
    if (length < 6 + 3 * static_cast<std::size_t>(count)) {
        return frame;
    }
    // Starting from 1 keeps the divisor in BlocksAcross above zero when every sampling factor in
    // the header is 0.
    int mostAcross = 1;
    int mostDown = 1;
    for (int i = 0; i < count; ++i) {
        mostAcross = std::max(mostAcross, body[7 + 3 * i] >> 4);
        mostDown = std::max(mostDown, body[7 + 3 * i] & 15);
    }
    for (int i = 0; i < count; ++i) {
        const std::uint8_t sampling = body[7 + 3 * i];
        frame.components[i] = {body[6 + 3 * i],
                               BlocksAcross(width, std::max(1, sampling >> 4), mostAcross) *
                                   BlocksAcross(height, std::max(1, sampling & 15), mostDown)};
    }
    frame.count = count;
    return frame;
}

// The blocks of the components that a start-of-scan segment names.
std::int64_t ScanBlocks(const TFrame& frame, const std::uint8_t* body, std::size_t length) {
    if (length < 1) {
        return 0;
    }
    const int count = body[0];
    std::int64_t blocks = 0;
    // The count byte may claim more components than the segment holds, so the length bounds the
    // loop as well.
    for (int i = 0; i < count && 1 + 2 * static_cast<std::size_t>(i) < length; ++i) {
        for (int c = 0; c < frame.count; ++c) {
            if (frame.components[c].id == body[1 + 2 * i]) {
                blocks += frame.components[c].blocks;
            }
        }
    }
    return blocks;
}

bool IsFrame(std::uint8_t marker) {
    // The three codes left out lie in the same range but define Huffman tables, a reserved
    // extension and arithmetic coding conditions.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Past the entropy-coded data that follows a scan header: to the next marker that is neither a
// stuffed zero nor a restart.
std::size_t PastEntropyData(const std::uint8_t* data, std::size_t size, std::size_t at) {
    while (at < size) {
        const auto* found =
            static_cast<const std::uint8_t*>(std::memchr(data + at, 0xFF, size - at));
        if (found == nullptr) {
            return size;
        }
        at = static_cast<std::size_t>(found - data);
        if (at + 1 >= size) {
            return size;
        }
        const std::uint8_t next = data[at + 1];
        if (next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7)) {
            return at;
        }
        // After a double 0xFF only one byte is passed, because the second may begin the marker: FF
        // FF D9 returns the position of the second FF.
        at += next == 0xFF ? 1 : 2;
    }
    return size;
}

} // namespace

TScanWork CountScanWork(const std::uint8_t* data, std::size_t size) {
    TScanWork work;
    TFrame frame;
    std::size_t at = 2; // past the start of image
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {
            // The decoder passes over stray bytes to the next marker, and so does the count.
            const auto* next =
                static_cast<const std::uint8_t*>(std::memchr(data + at, 0xFF, size - at));
            if (next == nullptr) {
                return work;
            }
            at = static_cast<std::size_t>(next - data);
            continue;
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at; // fill bytes before a marker
            continue;
        }
        if (marker == 0xD9) {
            return work;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2; // markers without a length
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(Word(data + at + 2));
        // The length counts its own two bytes, so a smaller one would wrap length - 2 below; the
        // second test keeps the whole body inside the data.
        if (length < 2 || at + 2 + length > size) {
            return work;
        }
        const std::uint8_t* body = data + at + 4;
        if (IsFrame(marker)) {
            frame = ReadFrame(body, length - 2);
        }
        // Moves past the header first, since the search for the end of the entropy-coded data must
        // start behind it; body still points into the header.
        at += 2 + length;
        if (marker == 0xDA) {
            ++work.scans;
            work.blocks += ScanBlocks(frame, body, length - 2);
            at = PastEntropyData(data, size, at);
        }
    }
    return work;
}
