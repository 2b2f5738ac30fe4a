#include "MemoryUse.h"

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

void WriteAll(int to, const std::string& text) {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t wrote = ::write(to, next, left);
        if (wrote <= 0) {
            return;
        }
        next += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
}

} // namespace

TMemoryUse MeasureInChild(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {"no pipe"};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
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
        WriteAll(channel[1], report);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    TMemoryUse use;
    std::istringstream fields(report);
    if (!(fields >> use.peak >> use.after)) {
        return {"the child died: status " + std::to_string(status)};
    }
    fields.get();
    std::getline(fields, use.outcome, '\0');
    return use;
}
