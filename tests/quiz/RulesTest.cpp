/*
 * Pins down the pure rules of the quiz by their results: which task file and picture belong to a
 * caption or a count, what a question's answer is, and what mark a run earns. The file and picture
 * rules are checked by direct calls, while arithmetic and marks run through tables whose rows
 * become separate tests. Failing arithmetic is expected as TArithmeticError, whereas an unknown
 * sign is expected as an empty result.
 */
#include "quiz/Rules.h"
#include "CaseName.h"
#include "quiz/Errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(RulesTest, TaskFileByTheCaptionsFirstLetter) {
    EXPECT_EQ(TaskFileFor("Сложение"), "ris/slog.plv");
    EXPECT_EQ(TaskFileFor("Вычитание"), "ris/vuch.plv");
    EXPECT_EQ(TaskFileFor("Умножение"), "ris/umnog.plv");
    EXPECT_EQ(TaskFileFor("Деление"), "ris/delen.plv");
    // One letter is enough, so the rest of the caption plays no part in the choice.
    EXPECT_EQ(TaskFileFor("Д"), "ris/delen.plv");
    EXPECT_EQ(TaskFileFor(""), std::nullopt);
    EXPECT_EQ(TaskFileFor("&Сложение"), std::nullopt);
    EXPECT_EQ(TaskFileFor("сложение"), std::nullopt);
    EXPECT_EQ(TaskFileFor("C"), std::nullopt); // a Latin C
    // The first byte of a two-byte UTF-8 letter alone: half a letter must match nothing.
    EXPECT_EQ(TaskFileFor("\xD0"), std::nullopt);
}

TEST(RulesTest, PictureOfTheQuestionAfterSomeAnswers) {
    // Picture numbers start at 1, so zero answers share the first picture with one answer.
    EXPECT_EQ(PictureFileFor(0), "ris/1.jpg");
    EXPECT_EQ(PictureFileFor(1), "ris/1.jpg");
    EXPECT_EQ(PictureFileFor(2), "ris/2.jpg");
    EXPECT_EQ(PictureFileFor(15), "ris/15.jpg");
}

TEST(RulesTest, LastPictureOfARun) {
    // One less than the count, except that 1 stays 1: 3 gives 2, but both 1 and 2 give 1.
    EXPECT_EQ(LastPictureFor(0), 0);
    EXPECT_EQ(LastPictureFor(1), 1);
    EXPECT_EQ(LastPictureFor(2), 1);
    EXPECT_EQ(LastPictureFor(3), 2);
    EXPECT_EQ(LastPictureFor(13), 12);
}

struct TResultCase {
    const char* name;
    std::string sign;
    std::int32_t first;
    std::int32_t second;
    std::optional<std::int32_t> result;
    // Null sends the row to the value check, where an empty result is itself an expected value;
    // otherwise result is not looked at.
    const char* error; // the message when it fails
};

const TResultCase kResultCases[] = {
    {"sum", "+", 3, 4, 7, nullptr},
    {"sum wraps", "+", INT32_MAX, 1, INT32_MIN, nullptr},
    {"difference", "-", 2, 5, -3, nullptr},
    {"difference wraps", "-", INT32_MIN, 1, INT32_MAX, nullptr},
    {"product", "*", -6, 7, -42, nullptr},
    {"product wraps", "*", 65536, 65536, 0, nullptr},
    {"product wraps negative", "*", INT32_MIN, -1, INT32_MIN, nullptr},
    {"quotient truncates", ":", 7, 2, 3, nullptr},
    {"negative quotient truncates toward zero", ":", -7, 2, -3, nullptr},
    {"quotient by a negative", ":", 7, -2, -3, nullptr},
    {"smallest by one", ":", INT32_MIN, 1, INT32_MIN, nullptr},
    {"divisor zero", ":", 5, 0, std::nullopt, "Division by zero"},
    {"zero by zero", ":", 0, 0, std::nullopt, "Division by zero"},
    {"smallest by minus one", ":", INT32_MIN, -1, std::nullopt, "Integer overflow"},
    {"no sign", "", 3, 4, std::nullopt, nullptr},
    {"other text", "/", 3, 4, std::nullopt, nullptr},
};

class TResultTest : public testing::TestWithParam<TResultCase> {};

TEST_P(TResultTest, ComputesBySign) {
    const TResultCase& c = GetParam();
    if (!c.error) {
        EXPECT_EQ(ExpectedResult(c.sign, c.first, c.second), c.result);
        return;
    }
    try {
        ExpectedResult(c.sign, c.first, c.second);
        // Reached only if nothing was thrown; an exception of another type passes the catch below
        // and fails the test too.
        FAIL() << "no error";
    } catch (const TArithmeticError& error) {
        EXPECT_STREQ(error.what(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, TResultTest, testing::ValuesIn(kResultCases),
                         CaseName<TResultCase>);

struct TMarkCase {
    const char* name;
    std::int32_t right;
    std::int32_t answered;
    const char* mark;
};

// The mark is 12 * right / answered, with ties going to the even neighbour: 1 of 8 is 1.5 and
// gives 2, 3 of 8 is 4.5 and gives 4. In the last row 12 * 1000000000 does not fit 32 bits, so the
// product needs a wider type; the quotient of about 5.59 gives 6.
const TMarkCase kMarkCases[] = {
    {"all of five", 5, 5, "12"},
    {"all of one", 1, 1, "12"},
    {"none of five", 0, 5, "0"},
    {"one of eight is 1.5", 1, 8, "2"},
    {"three of eight is 4.5", 3, 8, "4"},
    {"five of eight is 7.5", 5, 8, "8"},
    {"seven of eight is 10.5", 7, 8, "10"},
    {"nine of ten is 10.8", 9, 10, "11"},
    {"two of three is 8", 2, 3, "8"},
    {"one of seven is 1.71", 1, 7, "2"},
    {"one of 24 is 0.5", 1, 24, "0"},
    {"one of 48 is 0.25", 1, 48, "0"},
    {"many answers", 1000000000, 2147483647, "6"},
};

class TMarkTest : public testing::TestWithParam<TMarkCase> {};

TEST_P(TMarkTest, RoundsHalvesToEven) {
    const TMarkCase& c = GetParam();
    EXPECT_EQ(MarkFor(c.right, c.answered), c.mark);
}

INSTANTIATE_TEST_SUITE_P(Marks, TMarkTest, testing::ValuesIn(kMarkCases), CaseName<TMarkCase>);

TEST(RulesTest, MarkOfNoAnswersFails) { EXPECT_THROW(MarkFor(1, 0), TArithmeticError); }

} // namespace
