// The quiz when memory runs out while it reads a line: Ok as after an unreadable task file, and
// never an answer to a question that is not there.
#include "FailingAllocations.h"
#include "FakeQuizView.h"
#include "quiz/Errors.h"
#include "quiz/Quiz.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

constexpr std::size_t kMiB = 1024 * 1024;
// At two MiB the line cannot be held in a single block below the one MiB limit, while the small
// allocations around it still succeed.
const std::string kLongLine = std::string(2 * kMiB, '1') + "+1=";

class TAllocationFailureTest : public testing::Test {
protected:
    void ChooseLevel2(const std::string& questions) {
        // The literal is cut in two because a hex escape takes every hex digit that follows:
        // unbroken, the 2 would become part of the escape.
        folder.Write("ris/slog.plv", "\xB9"
                                     "2\r\n" +
                                         questions);
        folder.Write("ris/1.jpg", "picture");
        quiz.SelectOperation("Сложение");
        quiz.SelectLevel("&2 уровень");
        // The log of choosing a level is dropped, so the tests compare only what comes after it.
        view.TakeLog();
    }

    // The message of the task file error that action stops with.
    std::string OutOfMemory(void (TQuiz::*action)()) {
        // The limit ends with this function, so the checks in the tests can allocate freely again.
        const TFailingAllocations failing(kMiB);
        try {
            (quiz.*action)();
        } catch (const TTaskFileError& error) {
            return error.Message();
        }
        return "no task file error";
    }

    TTempFolder folder;
    TFakeQuizView view;
    // The quiz is built from the view, so view has to be declared above it.
    TQuiz quiz{view};
};

TEST_F(TAllocationFailureTest, StartLeavesOkOffAndTapsDoNothing) {
    ChooseLevel2(kLongLine + "\r\n2+2=\r\n");
    EXPECT_EQ(OutOfMemory(&TQuiz::Start), "Cannot allocate memory");
    EXPECT_EQ(view.TakeLog(), (TLog{"Ok on", "Panel1 ", "Panel8 Неверно 0", "Panel7 Верно 0",
                                    "Panel6 ", "Ok off"}));
    // Tile 25 is the first cell of the answer board; with no question open the tap must neither
    // load a picture nor be counted.
    quiz.TapTile(25);
    EXPECT_EQ(view.TakeLog(), TLog{});
    EXPECT_EQ(quiz.State().TapCount, 0);
}

TEST_F(TAllocationFailureTest, AnswerKeepsTheQuestionAndPassesOverTheLine) {
    ChooseLevel2("1+1=\r\n" + kLongLine + "\r\n2+2=\r\n");
    quiz.Start();
    // Two taps answer 1+1= correctly. RightCount is 1 afterwards, although Answer then fails on
    // the long line.
    quiz.TapTile(25);
    quiz.TapTile(26);
    EXPECT_EQ(OutOfMemory(&TQuiz::Answer), "Cannot allocate memory");
    EXPECT_EQ(quiz.State().RightCount, 1);
    EXPECT_TRUE(view.okEnabled);
    view.TakeLog();

    quiz.TapTile(25);
    EXPECT_EQ(view.TakeLog(), TLog{"Load 25 ris/1.jpg"});
    quiz.Answer();
    // The failed read has used up the long line, so the next Answer goes on with the line after
    // it.
    EXPECT_EQ(quiz.State().CurrentLine, "2+2=");
}

} // namespace
