/*
 * Checks the plan PlanLevel draws from a task file's text for one level: the line, expression,
 * numbers, answer and picture of each question. The answer is worked out from the expression and
 * is empty where it can't be, as with "5+x=" or a division by zero. A level whose marker isn't
 * found gives an empty plan.
 */
#include "tools/lessons/LessonPlan.h"

#include <gtest/gtest.h>

namespace {

TEST(LessonPlanTest, ReadsALevelAsARunMeetsIt) {
    const std::string text = "№1\n1+1=2\n\n№2\n3+4=\n12+12=24\n5+x=\n7-2=5\n\n№3\n9:3=3\n";
    const std::vector<TPlannedQuestion> plan = PlanLevel(text, '2');
    ASSERT_EQ(plan.size(), 4u);
    const struct {
        int line;
        const char* expression;
        std::int32_t first, second;
        std::optional<std::int32_t> answer;
        const char* picture;
    } kExpected[] = {
        {5, "3+4=", 3, 4, 7, "ris/1.jpg"},
        {6, "12+12=", 12, 12, 24, "ris/1.jpg"},
        {7, "5+x=", 5, 0, std::nullopt, "ris/2.jpg"},
        // Cut at the first question's "+", as the program cuts it: no answer.
        {8, "7-2=", 0, 0, std::nullopt, "ris/3.jpg"},
    };
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].line, kExpected[i].line) << i;
        EXPECT_EQ(plan[i].expression, kExpected[i].expression) << i;
        EXPECT_EQ(plan[i].first, kExpected[i].first) << i;
        EXPECT_EQ(plan[i].second, kExpected[i].second) << i;
        EXPECT_EQ(plan[i].answer, kExpected[i].answer) << i;
        EXPECT_EQ(plan[i].picture, kExpected[i].picture) << i;
    }
}

TEST(LessonPlanTest, ADivisionByZeroHasNoAnswerAndAMissingLevelNoQuestions) {
    const std::vector<TPlannedQuestion> plan = PlanLevel("№3\n9:3=3\n4:0=\n", '3');
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].answer, 3);
    EXPECT_EQ(plan[1].answer, std::nullopt);
    EXPECT_TRUE(PlanLevel("№1\n1+1=2\n", '2').empty());
    // The blank after "№1" keeps the line from being a marker.
    EXPECT_TRUE(PlanLevel("№1 \n1+1=2\n", '1').empty());
}

} // namespace
