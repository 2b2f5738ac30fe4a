/*
 * Holds off other writers in two stages: a thread first takes ProcessTurn, and the outermost hold
 * then takes an flock on the lock file. depth counts the holds of the thread that has the turn, so
 * only the first opens the file and only the last to end closes it. depth and lockFile are touched
 * only with ProcessTurn held, and one deadline covers both waits.
 */
#include "file/WritersLock.h"

#include "file/FileError.h"
#include "file/Versions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kPoll{20};

// One lock for the process: its threads take turns as processes do, and the thread that holds it
// may take it again, as a fix that saves does.
std::recursive_timed_mutex& ProcessTurn() {
    static std::recursive_timed_mutex turn;
    return turn;
}
int depth = 0; // guarded by ProcessTurn
int lockFile = -1;

std::string Busy(const std::filesystem::path& lessons) {
    return "папка уроков " + InQuotes(lessons.string()) +
           " занята: в ней сейчас сохраняет другая программа (окно «Тиквара: задания» или "
           "tikvara-check --fix). Дождитесь, пока она закончит, и повторите";
}

[[noreturn]] void NoLock(const std::filesystem::path& lessons, int error) {
    throw TFileError("в папке уроков " + InQuotes(lessons.string()) +
                         " не создаётся файл, который не даёт двум программам сохранять в ней "
                         "сразу: " +
                         std::strerror(error),
                     error);
}

// Only versions is made, not its parent: a missing lessons folder ends in NoLock with ENOENT.
int OpenLockFile(const std::filesystem::path& lessons) {
    const std::filesystem::path versions = lessons / kVersionsFolder;
    if (::mkdir(versions.c_str(), 0777) != 0 && errno != EEXIST) {
        NoLock(lessons, errno);
    }
    const std::filesystem::path path = versions / ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        NoLock(lessons, errno);
    }
    return fd;
}

} // namespace

TWritersLock::TWritersLock(const std::filesystem::path& lessons, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    if (!ProcessTurn().try_lock_until(deadline)) {
        throw TFileError(Busy(lessons), EWOULDBLOCK);
    }
    // A depth above 0 means that this very thread has the lock, since ProcessTurn lets no other
    // in; the extra hold on the turn is given up by this object's destructor.
    if (depth > 0) {
        ++depth;
        return;
    }
    try {
        const int fd = OpenLockFile(lessons);
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if ((error != EWOULDBLOCK && error != EINTR) ||
                std::chrono::steady_clock::now() >= deadline) {
                ::close(fd);
                throw TFileError(error == EWOULDBLOCK ? Busy(lessons)
                                                      : Busy(lessons) + ": " + std::strerror(error),
                                 error);
            }
            std::this_thread::sleep_for(kPoll);
        }
        lockFile = fd;
    } catch (...) {
        // A constructor that throws gets no destructor call, so the turn is given back here.
        ProcessTurn().unlock();
        throw;
    }
    depth = 1;
}

TWritersLock::~TWritersLock() {
    // The flock goes before the turn: the next thread to get the turn must find depth 0 and no
    // file held.
    if (--depth == 0) {
        // Closing the file ends the flock.
        ::close(lockFile);
        lockFile = -1;
    }
    ProcessTurn().unlock();
}
