/*
 * Forks and execs a program, then reaps it once: Wait keeps the status behind `ended`, and both
 * Kill and the destructor finish through it.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

TChildProcess::TChildProcess(const std::vector<std::string>& argv, const std::string& workDir,
                             const std::vector<std::string>& extraEnv) {
    // Everything the child needs is built before fork, which must be followed by async-safe calls.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.push_back(*e);
    }
    for (const std::string& e : extraEnv) {
        env.push_back(const_cast<char*>(e.c_str()));
    }
    env.push_back(nullptr);

    pid = fork();
    if (pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        // The child leaves by _exit, so the parent's exit handlers and buffered output are not run
        // a second time; 126 and 127 reach the parent as exit codes in Wait's status.
        if (chdir(workDir.c_str()) != 0) {
            _exit(126);
        }
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
}

TChildProcess::~TChildProcess() {
    if (!ended) {
        Kill();
    }
}

int TChildProcess::Wait() {
    if (ended) {
        return status;
    }
    rusage usage{};
    // A signal that interrupts the wait only restarts it.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    ended = true;
    peakRssKib = usage.ru_maxrss;
    return status;
}

void TChildProcess::Kill() {
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (!ended) {
        kill(pid, SIGKILL);
    }
    Wait();
}
