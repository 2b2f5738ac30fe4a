/*
 * Loops over read(2) with one 64 KiB stack buffer, so memory use does not grow with the file.
 */
#include "ReadBlocks.h"

#include <cerrno>
#include <unistd.h>

int ReadBlocks(int fd, const std::function<bool(const char*, std::size_t)>& take) {
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        // A read of zero bytes is the end of the file; a stop asked for by take counts as success
        // too.
        if (got == 0 || !take(block, static_cast<std::size_t>(got))) {
            return 0;
        }
    }
}
