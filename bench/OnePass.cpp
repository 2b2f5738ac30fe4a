#include "OnePass.h"

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

std::int64_t CountLinesInOnePass(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    // Large enough that the system calls are a small part of the pass, small enough to stay in
    // the processor's cache between the read and the search.
    constexpr std::size_t kBlock = 256 << 10;
    const auto block = std::make_unique<char[]>(kBlock);
    std::int64_t lines = 0;
    char last = '\n';
    for (;;) {
        const ssize_t n = read(fd, block.get(), kBlock);
        if (n < 0) {
            close(fd);
            return -1;
        }
        if (n == 0) {
            break;
        }
        const char* end = block.get() + n;
        for (const char* p = block.get();
             (p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr; ++p) {
            ++lines;
        }
        last = end[-1];
    }
    close(fd);
    return lines + (last != '\n');
}
