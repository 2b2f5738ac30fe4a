/*
 * Checks that WithMadeLevels fills the asked levels with generated questions, by rebuilding the
 * same text from TQuestionMaker and WithLevel with the same seed. It then reads the levels back
 * through PlanLevel to see that the questions can be answered and don't repeat. Notes about the
 * questions and the maker's refusal must reach the caller.
 */
#include "tools/lessons/MadeLevels.h"

#include "tools/lessons/LessonPlan.h"
#include "tools/lessons/LevelText.h"
#include "tools/lessons/QuestionMaker.h"

#include <gtest/gtest.h>
#include <set>

namespace {

constexpr std::uint64_t kSeed = 20270102;

// Reads a level back as a run would, and fails the calling test for a question without an answer.
std::vector<std::string> LinesOf(const std::string& text, char digit) {
    std::vector<std::string> lines;
    for (const TPlannedQuestion& question : PlanLevel(text, digit)) {
        lines.push_back(question.expression);
        EXPECT_TRUE(question.answer.has_value()) << question.expression;
    }
    return lines;
}

TEST(MadeLevelsTest, FillsEveryLevelAsTheMakerMakesThemOneAfterAnother) {
    const std::string text = "Уроки на март\n\n№2\n9-1=8\n\n№1\n5-3=2\n";
    const TQuestionRules rules = DefaultRules(TOperation::Subtraction);
    const TMadeText made = WithMadeLevels(text, "123", rules, kSeed);

    // One maker serves the three levels, so each call goes on from where the last one left it; the
    // order of the digits therefore matters. They go 1, 2, 3 although №2 stands before №1 in the
    // text.
    TQuestionMaker maker(kSeed);
    std::string expected = text;
    for (const char digit : std::string("123")) {
        expected = WithLevel(expected, digit, maker.Make(rules).lines);
    }
    EXPECT_EQ(made.text, expected);
    EXPECT_EQ(made.text.rfind("Уроки на март\n\n№2\n", 0), 0u) << made.text;
    std::set<std::vector<std::string>> levels;
    for (const char digit : std::string("123")) {
        const std::vector<std::string> lines = LinesOf(made.text, digit);
        EXPECT_EQ(lines.size(), 10u) << digit;
        // A set drops duplicates, so equal sizes mean that no question comes twice in the level.
        EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size()) << digit;
        levels.insert(lines);
    }
    EXPECT_EQ(levels.size(), 3u) << "two levels came out alike";
}

TEST(MadeLevelsTest, OneLevelIsTheMakersLevelInTheText) {
    const TQuestionRules rules = DefaultRules(TOperation::Division);
    EXPECT_EQ(WithMadeLevels("№1\n4:2=2\n", "1", rules, kSeed).text,
              WithLevel("№1\n4:2=2\n", '1', TQuestionMaker(kSeed).Make(rules).lines));
}

TEST(MadeLevelsTest, NamesTheLevelOfEachNoteWhenSeveralAreMade) {
    TQuestionRules rules = DefaultRules(TOperation::Multiplication);
    rules.first = rules.second = {5, 12};
    // The products of 5 to 12 run from 5 * 5 = 25 to 12 * 12 = 144, so this range turns no pair
    // away and all ten answers are over 24, as the note says.
    rules.result = {25, 144};
    const TMadeText several = WithMadeLevels("", "12", rules, kSeed);
    ASSERT_EQ(several.notes.size(), 2u);
    EXPECT_EQ(several.notes[0].rfind("1 уровень: В 10 из 10 вопросов ответ больше 24", 0), 0u)
        << several.notes[0];
    EXPECT_EQ(several.notes[1].rfind("2 уровень: ", 0), 0u) << several.notes[1];
    // With a single level the note has no level number in front.
    const TMadeText one = WithMadeLevels("", "3", rules, kSeed);
    ASSERT_EQ(one.notes.size(), 1u);
    EXPECT_EQ(one.notes[0].rfind("В 10 из 10", 0), 0u) << one.notes[0];
}

TEST(MadeLevelsTest, PassesOnTheMakersRefusal) {
    TQuestionRules rules = DefaultRules(TOperation::Addition);
    rules.first = rules.second = {1, 2}; // four questions, not ten
    EXPECT_THROW(WithMadeLevels("№1\n1+1=2\n", "123", rules, kSeed), TMakerError);
}

} // namespace
