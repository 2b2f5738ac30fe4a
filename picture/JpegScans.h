#pragma once
#include <cstddef>
#include <cstdint>

// How much decoding work a JPEG file's scans ask for, read from its markers alone: a
// progressive picture decodes every scan over all the blocks of the components that the scan
// holds, and a file of a few kilobytes may hold thousands of empty scans. A walk over the bytes
// that looks at the markers only is a small part of the cost of one such scan.
struct TScanWork {
    int scans = 0;
    std::int64_t blocks = 0; // of all the scans, each 8 x 8 block counted once per scan
};

// Counts up to the end marker or the end of the bytes, passing over stray bytes between markers
// as the decoder does. A segment that runs past the end stops the count.
TScanWork CountScanWork(const std::uint8_t* data, std::size_t size);
