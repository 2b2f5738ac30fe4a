/*
 * Checks how a question line is cut into sign, expression and operands, and how an operand's text
 * becomes a 32-bit integer. Both parts are driven by tables whose rows run as tests of their own,
 * named through CaseName. The cutting does not judge whether an operand is a number: blanks and
 * empty operands pass through it as they stand, and ParseInteger is what refuses them.
 */
#include "quiz/Parsing.h"
#include "CaseName.h"
#include "quiz/Errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct TLineCase {
    const char* name;
    std::string line;
    std::string sign;
    std::string expression;
    std::string first;
    std::string second;
};

// Each line is cut at the sign that DetectSign finds in it.
const TLineCase kLineCases[] = {
    {"sum", "5+3=", "+", "5+3=", "5", "3"},
    {"sum with its result", "5+3=8", "+", "5+3=", "5", "3"},
    {"blank after the sign", "5+ 3=", "+", "5+ 3=", "5", " 3"},
    {"blanks around", "5 + 3 =", "+", "5 + 3 =", "5 ", " 3 "},
    {"difference", "15-7=8", "-", "15-7=", "15", "7"},
    {"minus wins over plus", "-3+5=", "-", "-3+5=", "", "3+5"},
    {"times wins over minus", "2*-3=", "*", "2*-3=", "2", "-3"},
    {"divide wins over minus", "8:-2=", ":", "8:-2=", "8", "-2"},
    {"quotient", "12:4=3", ":", "12:4=", "12", "4"},
    {"hex operands", "$A+x1F=", "+", "$A+x1F=", "$A", "x1F"},
    {"no sign", "7=", "", "7=", "", "7"},
    {"no equals", "7+2", "+", "", "7", ""},
    {"equals before the sign", "7=2+1", "+", "7=", "7=2", ""},
    {"sign last", "7+", "+", "", "7", ""},
    {"empty", "", "", "", "", ""},
    {"Cyrillic text", "Сложение", "", "", "", ""},
    {"Cyrillic around", "я+ю=ё", "+", "я+ю=", "я", "ю"},
};

class TLineTest : public testing::TestWithParam<TLineCase> {};

// The row's sign serves twice, as the result expected of DetectSign and as the place where
// OperandTexts has to cut.
TEST_P(TLineTest, CutsTheLine) {
    const TLineCase& c = GetParam();
    EXPECT_EQ(DetectSign(c.line), c.sign);
    EXPECT_EQ(ExpressionText(c.line), c.expression);
    const auto [first, second] = OperandTexts(c.line, c.sign);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
}

INSTANTIATE_TEST_SUITE_P(Lines, TLineTest, testing::ValuesIn(kLineCases), CaseName<TLineCase>);

TEST(ParsingTest, OperandTextsCutAtTheGivenSign) {
    // A section is cut at the sign of its first question, whatever a later line holds.
    EXPECT_EQ(OperandTexts("10+-3=", "-"), std::make_pair(std::string("10+"), std::string("3")));
    // A sign that is not in the line leaves the first operand empty and puts all the text before
    // the equals sign into the second, just as an empty sign does.
    EXPECT_EQ(OperandTexts("7-2=", "+"), std::make_pair(std::string(""), std::string("7-2")));
    EXPECT_EQ(OperandTexts("7-2=", ""), std::make_pair(std::string(""), std::string("7-2")));
}

// A value of nullopt means that the text must be refused.
struct TParseCase {
    const char* name;
    std::string text;
    std::optional<std::int32_t> value;
};

// Decimal texts are checked against the signed range, while up to eight significant hex digits are
// taken as a bit pattern: $FFFFFFFF is -1, so -$FFFFFFFF is 1, and $80000000 negated wraps to
// itself. Leading zeros do not count towards the size. Blanks may stand in front only.
const TParseCase kParseCases[] = {
    {"zero", "0", 0},
    {"largest", "2147483647", 2147483647},
    {"one past the largest", "2147483648", std::nullopt},
    {"plus one past the largest", "+2147483648", std::nullopt},
    {"smallest", "-2147483648", INT32_MIN},
    {"one below the smallest", "-2147483649", std::nullopt},
    {"far too large", "99999999999999999999", std::nullopt},
    {"leading zeros", "0000000000002147483647", 2147483647},
    {"plus sign", "+5", 5},
    {"two blanks in front", "  12", 12},
    {"blank behind", "12 ", std::nullopt},
    {"blank between sign and digits", "- 5", std::nullopt},
    {"TAB in front", "\t12", std::nullopt},
    {"two signs", "+-5", std::nullopt},
    {"empty", "", std::nullopt},
    {"blanks only", "   ", std::nullopt},
    {"sign only", "-", std::nullopt},
    {"letter", "1a", std::nullopt},
    {"hex dollar", "$A", 10},
    {"hex x", "x1F", 31},
    {"hex X", "X1f", 31},
    {"hex 0x", "0x10", 16},
    {"hex 0X", "0Xff", 255},
    {"hex all ones", "$FFFFFFFF", -1},
    {"hex smallest", "$80000000", INT32_MIN},
    {"hex negated", "-$A", -10},
    {"hex all ones negated", "-$FFFFFFFF", 1},
    {"hex smallest negated", "-$80000000", INT32_MIN},
    {"hex too large", "$100000000", std::nullopt},
    {"hex leading zeros", "$000000000FFFFFFFF", -1},
    {"dollar only", "$", std::nullopt},
    {"0x only", "0x", std::nullopt},
    {"hex bad digit", "$1G", std::nullopt},
    {"decimal with hex digit", "1F", std::nullopt},
    {"blank after the prefix", "$ 1", std::nullopt},
    {"two prefixes", "0x$1", std::nullopt},
    {"Cyrillic", "пять", std::nullopt},
    {"NUL inside", std::string("1\0x", 3), std::nullopt},
};

class TParseTest : public testing::TestWithParam<TParseCase> {};

TEST_P(TParseTest, ConvertsOrNamesTheWholeText) {
    const TParseCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(ParseInteger(c.text), *c.value);
        return;
    }
    try {
        ParseInteger(c.text);
        // Reached only if the text was accepted; FAIL records the failure and leaves the test.
        FAIL() << "no error";
    } catch (const TConversionError& error) {
        // The message quotes the text whole, with its blanks and even a NUL, which std::string
        // concatenation keeps.
        EXPECT_EQ(error.Message(), "'" + c.text + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TParseTest, testing::ValuesIn(kParseCases), CaseName<TParseCase>);

} // namespace
