#pragma once
#include <cstddef>

// While one lives, every allocation through operator new of at least `from` bytes fails with
// std::bad_alloc, as when memory runs out in the middle of a long line. The executable that
// links this replaces the global operator new and delete.
class TFailingAllocations {
public:
    explicit TFailingAllocations(std::size_t from);
    ~TFailingAllocations();
    TFailingAllocations(const TFailingAllocations&) = delete;
    TFailingAllocations& operator=(const TFailingAllocations&) = delete;
};
