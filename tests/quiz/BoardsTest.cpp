/*
 * Checks which cells each of the three boards fills, through a fake view that logs loads and joins
 * neighbouring ones into a range such as 1..5. The first board has cells 1 to 12, the second 13 to
 * 24 and the answer board 25 to 48. TakeLog also empties the log, so each check sees only the fill
 * just before it.
 */
#include "quiz/Boards.h"
#include "CaseName.h"
#include "FakeQuizView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TFillCase {
    const char* name;
    std::int32_t count;
    std::vector<std::string> firstBoard;
    std::vector<std::string> secondBoard;
};

// The counts sit on both sides of the limits, 0 and 12. The extremes of the type catch arithmetic
// done before the count is cut: 13 plus INT32_MAX would overflow.
const TFillCase kFillCases[] = {
    {"five reaches the middle row", 5, {"Load 1..5 p.jpg"}, {"Load 13..17 p.jpg"}},
    {"one", 1, {"Load 1 p.jpg"}, {"Load 13 p.jpg"}},
    {"twelve", 12, {"Load 1..12 p.jpg"}, {"Load 13..24 p.jpg"}},
    {"thirteen fills twelve", 13, {"Load 1..12 p.jpg"}, {"Load 13..24 p.jpg"}},
    {"largest fills twelve", INT32_MAX, {"Load 1..12 p.jpg"}, {"Load 13..24 p.jpg"}},
    {"zero fills none", 0, {}, {}},
    {"negative fills none", -3, {}, {}},
    {"smallest fills none", INT32_MIN, {}, {}},
};

class TFillTest : public testing::TestWithParam<TFillCase> {};

TEST_P(TFillTest, FillsInReadingOrder) {
    const TFillCase& c = GetParam();
    TFakeQuizView view;
    FillFirstBoard(view, "p.jpg", c.count);
    EXPECT_EQ(view.TakeLog(), c.firstBoard);
    FillSecondBoard(view, "p.jpg", c.count);
    EXPECT_EQ(view.TakeLog(), c.secondBoard);
}

INSTANTIATE_TEST_SUITE_P(Counts, TFillTest, testing::ValuesIn(kFillCases), CaseName<TFillCase>);

TEST(BoardsTest, AnswerBoardIsFilledWhole) {
    TFakeQuizView view;
    FillAnswerBoard(view, "ris/icon.jpg");
    EXPECT_EQ(view.TakeLog(), std::vector<std::string>{"Load 25..48 ris/icon.jpg"});
}

// The view's error must reach the caller, and cells filled before it stay filled: with cell 3
// failing, 1 and 2 are loaded and 4 to 6 are never tried. Failing at 13, the board's first cell,
// loads nothing.
TEST(BoardsTest, FillStopsAtTheFirstFailingCell) {
    TFakeQuizView view;
    view.failingCell = 3;
    EXPECT_THROW(FillFirstBoard(view, "p.jpg", 6), TFakePictureError);
    EXPECT_EQ(view.TakeLog(), (std::vector<std::string>{"Load 1..2 p.jpg", "Fail 3 p.jpg"}));
    view.failingCell = 30;
    EXPECT_THROW(FillAnswerBoard(view, "p.jpg"), TFakePictureError);
    EXPECT_EQ(view.TakeLog(), (std::vector<std::string>{"Load 25..29 p.jpg", "Fail 30 p.jpg"}));
    view.failingCell = 13;
    EXPECT_THROW(FillSecondBoard(view, "p.jpg", 6), TFakePictureError);
    EXPECT_EQ(view.TakeLog(), std::vector<std::string>{"Fail 13 p.jpg"});
}

} // namespace
