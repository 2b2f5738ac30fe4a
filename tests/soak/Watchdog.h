#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Ends the process with a message when the thread it watches has not reported for longer than
// its limit: a hung event loop cannot report a hang itself.
class TWatchdog {
public:
    TWatchdog(std::chrono::seconds limit, std::string replay);
    ~TWatchdog();
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

    void Beat(long event) { lastEvent = event, beats.fetch_add(1); }

private:
    void Watch();

    std::chrono::seconds limit;
    std::string replay;
    std::atomic<long> beats = 0;
    std::atomic<long> lastEvent = 0;
    std::mutex mutex;
    std::condition_variable stopping;
    bool stop = false;
    std::thread watcher;
};
