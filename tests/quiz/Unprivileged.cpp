/*
 * Runs a body directly for an ordinary user, but for root in a forked child that first becomes
 * nobody. The child sends its text through a pipe and tells by its exit status whether the drop
 * worked; the parent reads to the end, reaps the child and combines both into the result.
 */
#include "Unprivileged.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr int kCannotDrop = 3;

// Turns an exception into text, so that in the child it cannot unwind into the copied test runner.
std::string Guarded(const std::function<std::string()>& body) {
    try {
        return body();
    } catch (const std::exception& error) {
        return std::string("uncaught: ") + error.what();
    }
}

// A pipe may take only part of the text at a time, hence the loop.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

TUnprivilegedRun RunUnprivileged(const std::function<std::string()>& body) {
    if (::geteuid() != 0) {
        return {true, Guarded(body)};
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return {true, std::string("pipe: ") + std::strerror(errno)};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return {true, std::string("fork: ") + std::strerror(errno)};
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Groups go first: after setuid the process no longer has the right to change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0 ||
            ::geteuid() != kNobody) {
            WriteAll(pipeEnds[1],
                     std::string("root cannot become nobody: ") + std::strerror(errno));
            ::_exit(kCannotDrop);
        }
        WriteAll(pipeEnds[1], Guarded(body));
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char chunk[4096];
    // Reading before waiting matters: a child with more text than the pipe holds would otherwise
    // block for ever.
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        result.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) {
        return {false, result};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // The prefix keeps text sent before a crash from passing as a good result.
        result = "child failed: " + result;
    }
    return {true, result};
}
