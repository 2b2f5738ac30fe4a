/*
 * Forks, lets the child run the body and send its text through a pipe, while the parent reads to
 * the end and then collects the wait status. A failed pipe or fork comes back as the error text
 * with status -1.
 */
#include "Child.h"

#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void WriteAll(int to, const std::string& text) {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t wrote = ::write(to, next, left);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return;
        }
        next += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
}

std::string ReadAll(int from) {
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(from, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return text;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

} // namespace

TChildEnd RunInChild(const std::function<int(std::string& output)>& body, unsigned seconds) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return {std::string("pipe: ") + std::strerror(errno), -1};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return {std::string("fork: ") + std::strerror(errno), -1};
    }
    if (child == 0) {
        ::close(ends[0]);
        ::alarm(seconds);
        std::string output;
        // The text is sent only after body returns, so a crash or the alarm leaves the output
        // empty and the signal in the status.
        const int code = body(output);
        WriteAll(ends[1], output);
        ::_exit(code);
    }
    ::close(ends[1]);
    // Read before waiting: a child whose text outgrows the pipe blocks until someone reads, and
    // waiting first would hang both.
    TChildEnd end{ReadAll(ends[0]), 0};
    ::close(ends[0]);
    while (::waitpid(child, &end.status, 0) < 0 && errno == EINTR) {
    }
    return end;
}

TChildEnd RunInChild(const std::function<std::string()>& body, unsigned seconds) {
    return RunInChild(
        [&](std::string& output) {
            output = body();
            return 0;
        },
        seconds);
}
