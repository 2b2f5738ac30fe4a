#pragma once

// Makes the next allocation through operator new throw std::bad_alloc, as when memory runs out
// at that moment; the ones after it succeed again. A test executable that links
// AllocationFailure.cpp runs on its replacement of the global operator new and delete.
void FailNextAllocation();
// Whether the failure armed by FailNextAllocation has happened.
bool AllocationFailed();
