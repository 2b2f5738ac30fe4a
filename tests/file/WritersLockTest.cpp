#include "file/WritersLock.h"
#include "FileTestHelpers.h"
#include "file/SafeSave.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace NFileTest;
using namespace std::chrono_literals;
using std::string;

// A child that holds the folder's lock for a while; returns once it holds it.
pid_t HoldLock(const fs::path& lessons, std::chrono::milliseconds hold) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const TWritersLock lock(lessons);
        (void)!::write(ready[1], "x", 1);
        std::this_thread::sleep_for(hold);
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    (void)!::read(ready[0], &byte, 1);
    ::close(ready[0]);
    return child;
}

bool EndedWell(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(WritersLockTest, ASecondWriterWaitsAndThenHearsTheFolderIsBusy) {
    TTempFolder folder;
    const pid_t holder = HoldLock(folder.Path(), 1500ms);
    ASSERT_GT(holder, 0);
    const auto start = std::chrono::steady_clock::now();
    const string message = FileErrorOf([&] { TWritersLock lock(folder.Path(), 300ms); });
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(message, "папка уроков «" + folder.Path().string() +
                           "» занята: в ней сейчас сохраняет другая программа (окно «Тиквара: "
                           "задания» или tikvara-check --fix). Дождитесь, пока она закончит, и "
                           "повторите");
    // A save waits the same way, and gets through once the holder is done.
    folder.Write("ris/slog.plv", "old");
    SaveSafely(folder.Path() / "ris/slog.plv", "new");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_EQ(Read(folder.Path() / "ris/slog.plv"), "new");
    EXPECT_TRUE(EndedWell(holder));
}

TEST(WritersLockTest, TheHoldingThreadTakesItAgainAndOthersWait) {
    TTempFolder folder;
    const TWritersLock outer(folder.Path());
    const TWritersLock inner(folder.Path(), 0ms);
    string other;
    std::thread([&] {
        other = FileErrorOf([&] { TWritersLock lock(folder.Path(), 100ms); });
    }).join();
    EXPECT_NE(other.find("занята"), string::npos) << other;
}

// tikvara-check --fix on folder, its output thrown away.
pid_t StartFix(const fs::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(TIKVARA_CHECK, "tikvara-check", "--quiet", "--fix", folder.c_str(), nullptr);
        ::_exit(127);
    }
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// A task file that --fix changes: UTF-8 with blanks around the signs, written by a Linux editor.
string Fixable(std::size_t questions) {
    string text = "Сложение\n№1\n";
    for (std::size_t i = 0; i < questions; ++i) {
        text += "2 + 3 =5\n";
    }
    return text;
}

class TFixRunTest : public testing::Test {
protected:
    fs::path Lessons() const { return folder.Path() / "lessons"; }
    fs::path File() const { return Lessons() / "ris/slog.plv"; }
    void Reset(const string& bytes) const {
        fs::remove_all(Lessons());
        folder.Write("lessons/ris/slog.plv", bytes);
    }
    // What --fix makes of bytes, from a run that nothing disturbs.
    string FixedOf(const string& bytes) const {
        Reset(bytes);
        Wait(StartFix(Lessons()));
        return Read(File());
    }

    TTempFolder folder;
};

// Two fixers at once take turns: the second finds the fixed file and has nothing to do, so the
// teacher's original is always the newest version.
TEST_F(TFixRunTest, TwoFixersAtOnceNeverLoseTheOriginal) {
    const string original = Fixable(50);
    const string fixed = FixedOf(original);
    ASSERT_NE(fixed, original);
    int lost = 0;
    for (int round = 0; round < 100; ++round) {
        Reset(original);
        const pid_t first = StartFix(Lessons());
        const pid_t second = StartFix(Lessons());
        Wait(first);
        Wait(second);
        const std::vector<string> versions = VersionBytes(Lessons(), File());
        lost += versions.empty() || versions.front() != original ? 1 : 0;
        ASSERT_EQ(Read(File()), fixed) << "round " << round;
        ASSERT_EQ(versions.size(), 1U) << "round " << round;
    }
    EXPECT_EQ(lost, 0);
}

// --fix killed at random moments of a 1 MB file's fix: the file is the old one or the fixed one,
// never a mix, and once it is the fixed one the old is a version. TIKVARA_KILL_ROUNDS sets the
// number of rounds (1000 for the long run).
TEST_F(TFixRunTest, AKilledFixNeverTearsTheFileAndKeepsTheOld) {
    const char* asked = std::getenv("TIKVARA_KILL_ROUNDS");
    const int rounds = asked != nullptr ? std::atoi(asked) : 100;
    const string original = Fixable(110'000);
    ASSERT_LT(original.size(), std::size_t{1} << 20);
    const auto start = std::chrono::steady_clock::now();
    const string fixed = FixedOf(original);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_NE(fixed, original);
    std::mt19937 random(20270101);
    std::uniform_int_distribution<long> moment(0, took.count() * 5 / 4);
    int replaced = 0;
    for (int round = 0; round < rounds; ++round) {
        Reset(original);
        const pid_t fixer = StartFix(Lessons());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(fixer, SIGKILL);
        Wait(fixer);
        const string now = Read(File());
        ASSERT_TRUE(now == original || now == fixed) << "torn in round " << round;
        if (now == fixed) {
            ++replaced;
            const std::vector<string> versions = VersionBytes(Lessons(), File());
            ASSERT_EQ(versions.size(), 1U) << "round " << round;
            ASSERT_EQ(versions.front(), original) << "round " << round;
        }
        if (round % 10 == 0) {
            // The next fix finishes the work and tidies what the killed one left.
            Wait(StartFix(Lessons()));
            ASSERT_EQ(Read(File()), fixed);
            ASSERT_EQ(VersionBytes(Lessons(), File()).back(), original);
            ASSERT_EQ(Names(Lessons() / "ris"), TNames{"slog.plv"}) << "round " << round;
        }
    }
    std::cout << rounds << " rounds, " << replaced << " killed after the file was replaced; a fix "
              << "took " << took.count() << " µs\n";
    EXPECT_GT(replaced, 0) << "no kill came late enough to test the replaced file";
    EXPECT_LT(replaced, rounds) << "no kill came early enough to test the old file";
}

} // namespace
