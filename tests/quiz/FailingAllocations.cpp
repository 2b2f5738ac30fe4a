/*
 * Replaces the global new and delete of the whole test program so that requests of a chosen size
 * or more fail while a TFailingAllocations object lives. Smaller requests go to malloc, and every
 * replaced delete frees with free to match.
 */
#include "FailingAllocations.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Set at compile time, so allocations made while other globals are being built already find the
// limit off.
std::size_t failFrom = SIZE_MAX;

void* Allocate(std::size_t size) {
    if (size >= failFrom) {
        throw std::bad_alloc();
    }
    // malloc may return null for zero bytes, but new must not, so one byte is asked for instead.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The nothrow forms must report failure as null: an exception leaving a noexcept function would
// end the program.
void* AllocateOrNull(std::size_t size) noexcept {
    return size >= failFrom ? nullptr : std::malloc(size == 0 ? 1 : size);
}

} // namespace

TFailingAllocations::TFailingAllocations(std::size_t from) { failFrom = from; }

// The limit is switched off, not put back to an earlier value, so these objects must not be
// nested.
TFailingAllocations::~TFailingAllocations() { failFrom = SIZE_MAX; }

// Every form but the aligned ones, which keep the library's own pair: a sanitizer's delete must
// never meet memory that this new took.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
