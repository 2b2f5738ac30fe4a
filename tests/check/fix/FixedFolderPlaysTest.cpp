#include "FakeQuizView.h"
#include "quiz/Quiz.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

constexpr int kTiles = 24;
constexpr int kFirstTile = 25;
// Far more answers than any level of the fixture has: a run that never ends fails, not hangs.
constexpr int kMostAnswers = 100;

int RunChecker(const std::string& arguments) {
    const std::string command =
        std::string("'") + TIKVARA_CHECK + "' " + arguments + " >check.txt 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void CopyInto(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Every question of the level answered with as many taps as its result; the mark that Panel1
// shows at the end.
std::string PlayRight(TQuiz& quiz, TFakeQuizView& view, std::string_view operation, char level,
                      int& answers) {
    quiz.SelectOperation(std::string(operation));
    quiz.SelectLevel(std::string("&") + level + " уровень");
    quiz.Start();
    answers = 0;
    while (view.okEnabled && answers < kMostAnswers) {
        const TQuizState& state = quiz.State();
        const std::int32_t result =
            *ExpectedResult(state.SignText, state.FirstOperand, state.SecondOperand);
        for (int tap = 0; tap < result; ++tap) {
            quiz.TapTile(kFirstTile + tap % kTiles);
        }
        quiz.Answer();
        ++answers;
    }
    return view.panels[TPanel::Panel1];
}

// A folder in which the teacher's editors left every fault that --fix mends: once fixed, the
// checker finds nothing, and a child who answers every question right gets 12 at every level.
TEST(FixedFolderTest, ChecksCleanAndPlaysToTwelve) {
    TTempFolder folder;
    CopyInto(fs::path(CHECK_FIXTURES) / "base", folder.Path());
    CopyInto(fs::path(FIX_FIXTURES) / "fixable", folder.Path());
    // What the case takes out of the clean folder, as run-case.sh does: a picture past its levels.
    std::ifstream remove(fs::path(FIX_FIXTURES) / "fixable/remove");
    for (std::string path; std::getline(remove, path);) {
        fs::remove_all(folder.Path() / path);
    }
    fs::remove_all(folder.Path() / "fixed");

    ASSERT_EQ(RunChecker("--fix --quiet"), 0);
    ASSERT_EQ(RunChecker("--quiet"), 0);
    EXPECT_EQ(fs::file_size("check.txt"), 0u);

    TFakeQuizView view;
    TQuiz quiz(view);
    for (std::string_view operation : kOperationCaptions) {
        for (char level : {'1', '2', '3'}) {
            int answers = 0;
            EXPECT_EQ(PlayRight(quiz, view, operation, level, answers), "12")
                << operation << " " << level << ": " << view.panels[TPanel::Panel5];
            EXPECT_GT(answers, 0) << operation << " " << level;
            EXPECT_EQ(quiz.State().RightCount, answers) << operation << " " << level;
        }
    }
}

} // namespace
