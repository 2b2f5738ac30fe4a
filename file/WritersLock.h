#pragma once
#include <chrono>
#include <filesystem>

// Writers of a lessons folder take turns: whoever saves, fixes or brings back a version holds
// this lock, an flock on "<folder>/versions/.lock", for the whole of the change, so that two
// writers never read the same old file and each keep it as their version, and nobody removes a
// temporary that another is still writing. A second writer waits a while and is then told that
// the folder is busy. Within one process the lock may be taken again by the thread that holds it;
// other threads of the process wait as another process would. One folder at a time: a lock taken
// again by its thread covers the folder it first took.
class TWritersLock {
public:
    static constexpr std::chrono::milliseconds kWait{10'000};

    // Throws TFileError «папка уроков … занята…» when the wait is over, and when the lock file
    // cannot be made.
    explicit TWritersLock(const std::filesystem::path& lessons,
                          std::chrono::milliseconds wait = kWait);
    ~TWritersLock();
    TWritersLock(const TWritersLock&) = delete;
    TWritersLock& operator=(const TWritersLock&) = delete;
};
