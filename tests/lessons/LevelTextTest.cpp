/*
 * Checks that WithLevel swaps the questions under one level's marker for new lines and leaves the
 * rest of the text alone. A level that isn't there is added at the end, with one blank line before
 * it unless the text is empty or already ends in one.
 */
#include "tools/lessons/LevelText.h"

#include <gtest/gtest.h>

namespace {

struct LevelCase {
    const char* name;
    const char* text;
    char digit;
    // The whole text is compared, so a change to a heading or to another level fails the case too.
    const char* expected;
};

// Shared by all the cases, so each expected text holds these two lines.
const std::vector<std::string> kLines = {"1+2=3", "2+2=4"};

const LevelCase kLevelCases[] = {
    {"a level replaced", "№1\n5+5=10\n6+6=12\n\n№2\n1+1=2\n", '1',
     "№1\n1+2=3\n2+2=4\n\n№2\n1+1=2\n"},
    {"the level after another", "№1\n5+5=10\n\n№2\n1+1=2\n\n№3\n9+9=18\n", '2',
     "№1\n5+5=10\n\n№2\n1+2=3\n2+2=4\n\n№3\n9+9=18\n"},
    {"the last level, without a last line end", "№1\n5+5=10\n\n№2\n1+1=2", '2',
     "№1\n5+5=10\n\n№2\n1+2=3\n2+2=4\n"},
    {"an empty level", "№1\n\n№2\n1+1=2\n", '1', "№1\n1+2=3\n2+2=4\n\n№2\n1+1=2\n"},
    {"a missing level at the end", "№1\n5+5=10\n", '3', "№1\n5+5=10\n\n№3\n1+2=3\n2+2=4\n"},
    {"after an empty line already", "№1\n5+5=10\n\n", '2', "№1\n5+5=10\n\n№2\n1+2=3\n2+2=4\n"},
    {"into an empty file", "", '1', "№1\n1+2=3\n2+2=4\n"},
    {"the first marker only", "№1\n5+5=10\n\n№1\n7+7=14\n", '1',
     "№1\n1+2=3\n2+2=4\n\n№1\n7+7=14\n"},
    {"a marker with a blank is no marker", "№1 \n5+5=10\n", '1',
     "№1 \n5+5=10\n\n№1\n1+2=3\n2+2=4\n"},
    {"headings before the level", "Уроки на март\n\n№2\n3+3=6\n", '2',
     "Уроки на март\n\n№2\n1+2=3\n2+2=4\n"},
};

TEST(LevelTextTest, ReplacesTheLevelsQuestionsAndNothingElse) {
    for (const LevelCase& test : kLevelCases) {
        EXPECT_EQ(WithLevel(test.text, test.digit, kLines), test.expected) << test.name;
    }
}

} // namespace
