/*
 * Reads one level's questions out of a task file's text in a single pass: lines are skipped up to
 * the marker, then each becomes a question until an empty line or the end of the text. Parsing,
 * signs, results and picture names come from the quiz functions.
 */
#include "tools/lessons/LessonPlan.h"

#include "quiz/Errors.h"
#include "quiz/Parsing.h"
#include "quiz/Rules.h"

std::vector<TPlannedQuestion> PlanLevel(std::string_view text, char digit) {
    const std::string marker = std::string("№") + digit;
    std::vector<TPlannedQuestion> plan;
    bool inSection = false;
    std::string sign;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!inSection) {
            // The match is exact, so a marker with a blank or a CR after it does not open the
            // section.
            inSection = line == marker;
            continue;
        }
        if (line.empty()) {
            break;
        }
        // Every line of a section is cut at the sign of its first question, as a run cuts it.
        if (plan.empty()) {
            sign = DetectSign(line);
        }
        TPlannedQuestion question;
        question.line = number;
        question.expression = ExpressionText(line);
        question.sign = sign;
        // The size before the push is this question's index, from 0.
        question.picture = PictureFileFor(static_cast<std::int32_t>(plan.size()));
        const auto [first, second] = OperandViews(line, sign);
        const std::optional<std::int32_t> a = ToInteger(first);
        const std::optional<std::int32_t> b = ToInteger(second);
        question.first = a.value_or(0);
        question.second = b.value_or(0);
        // The zeros put in for operands that did not convert are for display; no answer is
        // computed from them.
        if (a && b) {
            try {
                question.answer = ExpectedResult(sign, *a, *b);
            } catch (const TArithmeticError&) {
            }
        }
        plan.push_back(std::move(question));
    }
    return plan;
}
