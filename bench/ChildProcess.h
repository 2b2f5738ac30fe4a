#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// A program started for measurement in a folder of its own; when it has ended, how it ended and
// the peak of its resident memory as the kernel counted it.
class TChildProcess {
public:
    // argv[0] is the program's path; environment: this process's, plus `extraEnv` ("NAME=value").
    TChildProcess(const std::vector<std::string>& argv, const std::string& workDir,
                  const std::vector<std::string>& extraEnv = {});
    ~TChildProcess(); // kills and reaps a program still running
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    pid_t Pid() const { return pid; }
    // Waits for the end; the wait status as waitpid gives it.
    int Wait();
    void Kill(); // SIGKILL, then Wait()
    bool Ended() const { return ended; }
    long PeakRssKib() const { return peakRssKib; } // valid once ended

private:
    pid_t pid = -1;
    bool ended = false;
    int status = 0;
    long peakRssKib = 0;
};
