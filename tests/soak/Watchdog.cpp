/*
 * A second thread wakes once per limit and compares the beat count with the one it saw last; an
 * unchanged count ends the process, while the destructor's stop flag ends the thread.
 */
#include "Watchdog.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

TWatchdog::TWatchdog(std::chrono::seconds limit, std::string replay)
    : limit(limit), replay(std::move(replay)), watcher([this] { Watch(); }) {}

TWatchdog::~TWatchdog() {
    {
        const std::lock_guard lock(mutex);
        stop = true;
    }
    stopping.notify_one();
    watcher.join();
}

void TWatchdog::Watch() {
    std::unique_lock lock(mutex);
    long seen = -1;
    while (!stopping.wait_for(lock, limit, [this] { return stop; })) {
        const long now = beats.load();
        if (now == seen) {
            std::fprintf(stderr, "soak: no event finished for %lld s after event %ld; %s\n",
                         static_cast<long long>(limit.count()), lastEvent.load(), replay.c_str());
            // _Exit runs no destructors or exit handlers, which could block on the hung thread.
            std::_Exit(2);
        }
        seen = now;
    }
}
