#pragma once
#include <cstdint>
#include <functional>
#include <string>

// AddressSanitizer keeps freed memory in quarantine and shadows all of it, so resident sizes
// say nothing about the program's own under it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryMeasurable = false;
#else
inline constexpr bool kMemoryMeasurable = true;
#endif

// What a piece of work took of resident memory, in bytes above the resident size before it.
struct TMemoryUse {
    std::string outcome; // what body returned, or why nothing was measured
    std::int64_t peak = 0;
    std::int64_t after = 0; // once body returned and the allocator gave back what is free
};

// Runs body in a child process of its own, whose peak is reset and whose allocator gives back
// what it holds unused first, so that neither the test process's earlier peak nor its freed
// memory blur the figures.
TMemoryUse MeasureInChild(const std::function<std::string()>& body);
