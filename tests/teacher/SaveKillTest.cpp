// The window's save killed at random moments, each time in a process of its own as a power cut
// or a crash would stop it: the task file is always the old one or the new one whole, the old one
// is kept as a version once the new one is in place, and while the old one is there the text
// typed is offered as a draft. TIKVARA_KILL_ROUNDS sets the rounds (200 by default). And a save
// on a file system that is really full.

#include "file/Versions.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A child running program with arguments, its standard output read through a pipe.
class TChild {
public:
    explicit TChild(std::vector<std::string> arguments) {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            throw std::runtime_error("no pipe");
        }
        pid = ::fork();
        if (pid == 0) {
            ::dup2(pipe[1], STDOUT_FILENO);
            ::close(pipe[0]);
            std::vector<char*> argv;
            for (std::string& argument : arguments) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipe[1]);
        output = pipe[0];
    }
    ~TChild() {
        ::close(output);
        if (pid > 0) {
            Wait();
        }
    }
    // Reads up to the end of the next line, or to the end of the output.
    std::string Line() {
        std::string line;
        char c = 0;
        while (::read(output, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }
    void Kill() const { ::kill(pid, SIGKILL); }
    int Wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }

private:
    pid_t pid = -1;
    int output = -1;
};

TEST(SaveKillTest, AKilledSaveNeverTearsTheFileNorLosesAVersionOrTheDraft) {
    TTempFolder folder;
    // About 1 MB of questions, the last of which the teacher changes.
    std::string old = "\xB9"
                      "1\r\n";
    while (old.size() < 1'000'000) {
        old += "12+3=15\r\n";
    }
    std::string typed = "№1\n";
    for (std::size_t i = 1; i < (old.size() - 4) / 9; ++i) {
        typed += "12+3=15\n";
    }
    typed += "1+1=2\n";
    const std::string saved = old.substr(0, old.size() - 9) + "1+1=2\r\n";
    std::ofstream(folder.Path() / "typed.txt", std::ios::binary) << typed;
    const fs::path file = folder.Path() / "ris/slog.plv";
    const char* rounds = std::getenv("TIKVARA_KILL_ROUNDS");
    const int total = rounds != nullptr ? std::atoi(rounds) : 200;
    std::mt19937 random(20270101);
    int killedBefore = 0;
    int killedAfter = 0;
    std::chrono::microseconds longest{1};
    for (int round = 0; round < total; ++round) {
        folder.Write("ris/slog.plv", old);
        fs::remove_all(folder.Path() / "drafts");
        fs::remove_all(folder.Path() / "versions");
        {
            TChild child({TIKVARA_SAVE_CHILD, folder.Path().string(),
                          (folder.Path() / "typed.txt").string()});
            ASSERT_EQ(child.Line(), "ready");
            const auto start = std::chrono::steady_clock::now();
            // The first rounds run through and time a whole save; the others are killed within it.
            if (round >= 3) {
                std::uniform_int_distribution<long> delay(0, longest.count());
                ::usleep(static_cast<useconds_t>(delay(random)));
                child.Kill();
            }
            const int status = child.Wait();
            if (round < 3) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                longest = std::max(longest, std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::steady_clock::now() - start));
            }
        }
        const std::string now = Read(file);
        ASSERT_TRUE(now == old || now == saved)
            << "round " << round << ": a torn file of " << now.size() << " bytes";
        if (now == saved) {
            ++killedAfter;
            const std::vector<TVersion> kept = TVersions(folder.Path()).List(file);
            ASSERT_FALSE(kept.empty()) << "round " << round;
            ASSERT_EQ(TVersions::Read(kept.front()), old) << "round " << round;
        } else {
            ++killedBefore;
            TChild check({TIKVARA_SAVE_CHILD, "--offered", folder.Path().string()});
            ASSERT_EQ(check.Line(), "offered") << "round " << round;
        }
    }
    std::printf("%d rounds: killed before the new file was in place %d times, after %d; a whole "
                "save took up to %lld us\n",
                total, killedBefore, killedAfter, static_cast<long long>(longest.count()));
}

// A real full disk, not a limit on one process: the draft and the save are refused with what to
// do, the old file stays whole and the text typed stays; with room again the save goes through.
// A file system of its own needs a mount namespace, which some containers do not give.
TEST(FullDiskTest, ASaveOnAFullDiskKeepsTheOldFileAndTheText) {
    TTempFolder folder;
    TChild child({TIKVARA_SAVE_CHILD, "--full-disk", folder.Path().string()});
    std::vector<std::string> lines;
    for (std::string line = child.Line(); !line.empty(); line = child.Line()) {
        lines.push_back(line);
    }
    const int status = child.Wait();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << (lines.empty() ? "no file system of its own" : lines.front());
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Each line the child said, by what it is about.
    const auto said = [&lines](const std::string& about) {
        for (const std::string& line : lines) {
            if (line.starts_with(about)) {
                return line.substr(about.size());
            }
        }
        return "(nothing said of " + about + ")";
    };
    EXPECT_TRUE(said("problem: ").starts_with("Черновик не записан")) << said("problem: ");
    EXPECT_NE(said("refused: ").find("Освободите место на диске"), std::string::npos)
        << said("refused: ");
    // Checked in memory, the full temporary folder notwithstanding: the level is read, and only
    // its missing picture is named.
    EXPECT_TRUE(said("checked: ").starts_with("строка 2: уровень 1: нет картинки ris/1.jpg"))
        << said("checked: ");
    EXPECT_EQ(said("file: "), "old");
    EXPECT_EQ(said("text: "), "№1|9+9=18|(unsaved)");
    EXPECT_EQ(said("then: "), "saved");
}

} // namespace
