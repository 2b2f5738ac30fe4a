#pragma once
#include <cstddef>
#include <cstdint>

// Makes the next allocation through operator new throw std::bad_alloc, as when memory runs out
// at that moment; the ones after it succeed again. A test executable that links
// AllocationFailure.cpp runs on its replacement of the global operator new and delete.
void FailNextAllocation();
// Whether a failure armed here has happened since it was armed.
bool AllocationFailed();
// Makes every allocation of `bytes` or more fail while it lives: a machine out of memory, as far
// as large allocations are concerned.
class TLargeAllocationsFail {
public:
    explicit TLargeAllocationsFail(std::size_t bytes);
    ~TLargeAllocationsFail();
};
