/*
 * Runs a test's body where file permissions count: directly for an ordinary user, in a child
 * turned into nobody for root. The child's exit status tells a failed change of user from a failed
 * body.
 */
#include "Unprivileged.h"

#include "tests/support/Child.h"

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

std::string Guarded(const std::function<std::string()>& body) {
    try {
        return body();
    } catch (const std::exception& error) {
        return std::string("uncaught: ") + error.what();
    }
}

} // namespace

TUnprivilegedRun RunUnprivileged(const std::function<std::string()>& body) {
    if (::geteuid() != 0) {
        return {true, Guarded(body)};
    }
    const TChildEnd end = RunInChild([&](std::string& output) {
        // The order matters: after setuid the process may no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0 ||
            ::geteuid() != kNobody) {
            output = std::string("root cannot become nobody: ") + std::strerror(errno);
            return kCannotDrop;
        }
        output = Guarded(body);
        return 0;
    });
    if (WIFEXITED(end.status) && WEXITSTATUS(end.status) == kCannotDrop) {
        return {false, end.output};
    }
    // Still counts as run, so a crashed child shows up in the output instead of passing for a
    // missing privilege.
    if (!WIFEXITED(end.status) || WEXITSTATUS(end.status) != 0) {
        return {true, "child failed: " + end.output};
    }
    return {true, end.output};
}
