#include "MemoryUse.h"

#include "tests/support/Child.h"

#include <fstream>
#include <malloc.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A field of /proc/self/status in bytes, such as "VmRSS".
std::int64_t StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stoll(line.substr(field.size() + 1)) * 1024;
        }
    }
    return -1;
}

} // namespace

TMemoryUse MeasureInChild(const std::function<std::string()>& body) {
    const TChildEnd end = RunInChild([&] {
        std::string report;
        // Memory the test process freed but the allocator kept would serve body without being
        // counted.
        ::malloc_trim(0);
        // Writing 5 resets the peak resident size to the present one.
        if (std::ofstream("/proc/self/clear_refs") << "5" << std::flush) {
            const std::int64_t before = StatusBytes("VmRSS");
            std::string outcome;
            try {
                outcome = body();
            } catch (const std::exception& error) {
                outcome = std::string("uncaught: ") + error.what();
            }
            const std::int64_t peak = StatusBytes("VmHWM") - before;
            // What body freed counts as given back, wherever the allocator had put it.
            ::malloc_trim(0);
            const std::int64_t after = StatusBytes("VmRSS") - before;
            report = std::to_string(peak) + " " + std::to_string(after) + " " + outcome;
        } else {
            report = "0 0 the peak cannot be reset";
        }
        return report;
    });
    TMemoryUse use;
    std::istringstream fields(end.output);
    if (!(fields >> use.peak >> use.after)) {
        return {"the child died: status " + std::to_string(end.status)};
    }
    fields.get();
    std::getline(fields, use.outcome, '\0');
    return use;
}
