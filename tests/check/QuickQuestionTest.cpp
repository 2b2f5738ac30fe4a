// The one-pass reading of the common question is a shortcut only: where it reads a line it must
// read what the general cut reads, and the findings must be those the general checks give.
#include "tools/check/QuickQuestion.h"
#include "quiz/Parsing.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tools/check/SectionCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct TLineCase {
    const char* line;
    char sign;
    bool quick; // whether the shortcut reads it rather than declining
};

const TLineCase kLineCases[] = {
    {"1+2=", '+', true},
    {"7+5=12", '+', true},
    {"12:4=3", ':', true},
    {"0*0=0", '*', true},
    {"007-3=4", '-', true},
    {"999999999+999999999=999999999", '+', true},
    {"1+2", '+', false},
    {"1+2=3 ", '+', false},
    {"1+2=3\t", '+', false},
    {" 1+2=3", '+', false},
    {"1 +2=3", '+', false},
    {"1+ 2=3", '+', false},
    {"1+2= 3", '+', false},
    {"1+2=-3", '+', false},
    {"1+2=3=", '+', false},
    {"1+2+3=", '+', false},
    {"1-2=", '+', false},
    {"+1+2=", '+', false},
    {"1++2=", '+', false},
    {"+2=", '+', false},
    {"1+=", '+', false},
    {"=", '+', false},
    {"", '+', false},
    {"1000000000+2=", '+', false},
    {"1+1000000000=", '+', false},
    {"1+2=1000000000", '+', false},
    {"$A+2=", '+', false},
    {"0x1+2=", '+', false},
    {"1a+2=", '+', false},
    {"1+2=3a", '+', false},
    {"1\xE2\x80\x8B+2=", '+', false},
    {"\xD9+2=", '+', false},
};

TEST(QuickQuestion, ReadsOnlyTheCommonShapeAndThenAsTheGeneralCutDoes) {
    for (const TLineCase& c : kLineCases) {
        SCOPED_TRACE(c.line);
        const std::optional<TQuickQuestion> quick = ReadQuickQuestion(c.line, c.sign);
        ASSERT_EQ(quick.has_value(), c.quick);
        if (!quick) {
            continue;
        }
        const auto [first, second] = OperandViews(c.line, std::string(1, c.sign));
        EXPECT_EQ(ToInteger(first), quick->first);
        EXPECT_EQ(ToInteger(second), quick->second);
        const std::optional<std::int32_t> written = WrittenResult(c.line);
        EXPECT_EQ(written.has_value(), quick->hasWritten);
        if (written) {
            EXPECT_EQ(*written, quick->written);
        }
    }
}

using TFindings = std::vector<std::tuple<TSeverity, int, std::string>>;

TFindings SectionFindings(char sign, const std::vector<std::string>& questions) {
    TPictureCheck pictures(std::filesystem::current_path());
    TFindings findings;
    TSectionCheck section(
        {'1', 1, "Действие", std::string(1, sign)}, pictures,
        [](const std::string& picture) { return picture; },
        [&findings](TSeverity severity, int line, std::string text, const std::string&, int) {
            findings.emplace_back(severity, line, std::move(text));
        });
    int number = 1;
    for (const std::string& question : questions) {
        section.Question(++number, question);
    }
    section.End(true);
    return findings;
}

// Each question once as the shortcut reads it and once with a blank before it, which the
// shortcut declines and the engine reads as the same numbers: the findings must be the same.
TEST(QuickQuestion, FindsWhatTheGeneralChecksFind) {
    const TTempFolder folder;
    folder.WritePicture("ris/1.jpg", TRgb{0, 0, 0});
    const std::vector<std::int64_t> operands = {0,  1,  2,  3,  4,  5,  6,  7,   8,     9,
                                                10, 11, 12, 13, 14, 24, 25, 100, 65536, 999999999};
    for (const char sign : {'+', '-', '*', ':'}) {
        SCOPED_TRACE(sign);
        std::vector<std::string> quick;
        std::vector<std::string> general;
        for (const std::int64_t a : operands) {
            for (const std::int64_t b : operands) {
                const std::string expression = std::to_string(a) + sign + std::to_string(b) + "=";
                for (const std::string& written :
                     {std::string(), std::to_string(a + b), std::to_string(a - b),
                      std::to_string(a * b), std::to_string(b == 0 ? 0 : a / b),
                      std::string("25")}) {
                    quick.push_back(expression + written);
                    general.push_back(" " + expression + written);
                    // A written result that is negative or of ten digits or more is not the common
                    // shape.
                    const bool common = !written.starts_with('-') && written.size() <= 9;
                    ASSERT_EQ(ReadQuickQuestion(quick.back(), sign).has_value(), common);
                    ASSERT_FALSE(ReadQuickQuestion(general.back(), sign));
                }
            }
        }
        const TFindings found = SectionFindings(sign, quick);
        EXPECT_FALSE(found.empty());
        EXPECT_EQ(found, SectionFindings(sign, general));
    }
}

} // namespace
