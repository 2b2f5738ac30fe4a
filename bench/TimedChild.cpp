/*
 * Starts a child process, waits for its end and reports the steady-clock time between as the
 * iteration's manual time.
 */
#include "TimedChild.h"

#include "ChildProcess.h"

#include <chrono>
#include <sys/wait.h>

bool RunTimedChild(benchmark::State& state, const std::vector<std::string>& argv,
                   const std::string& workDir, int exitCode, const char* failure) {
    const auto start = std::chrono::steady_clock::now();
    TChildProcess child(argv, workDir);
    const int status = child.Wait();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // A child ended by a signal has no exit code, so WIFEXITED is asked before WEXITSTATUS.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != exitCode) {
        state.SkipWithError(failure);
        return false;
    }
    state.counters["peak_rss_kib"] = static_cast<double>(child.PeakRssKib());
    return true;
}
