#pragma once
#include <string>

// A field of the benchmark's own /proc/self/status in KiB: "VmRSS" for now, "VmHWM" for the peak
// so far; -1 when it is not there.
long StatusKib(const std::string& field);
