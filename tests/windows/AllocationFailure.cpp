#include "AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {

// One user-interface thread: no other thread allocates while a test arms a failure.
bool armed = false;
std::size_t failFrom = SIZE_MAX;
bool failed = false;

} // namespace

void FailNextAllocation() {
    armed = true;
    failed = false;
}

bool AllocationFailed() { return failed; }

TLargeAllocationsFail::TLargeAllocationsFail(std::size_t bytes) {
    failFrom = bytes;
    failed = false;
}

TLargeAllocationsFail::~TLargeAllocationsFail() { failFrom = SIZE_MAX; }

// On malloc and free, so that memory from here and from the C library never meet the wrong
// release (AddressSanitizer tells them apart).
void* operator new(std::size_t size) {
    if (armed || size >= failFrom) {
        armed = false;
        failed = true;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

void* operator new[](std::size_t size) { return operator new(size); }

void operator delete[](void* memory) noexcept { std::free(memory); }

void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
