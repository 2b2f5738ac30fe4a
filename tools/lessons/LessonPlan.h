#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A level as the child will meet it, question by question, read from a task file's text by the
// engine's own rules: what the expression panel shows, the operands the two boards show, the
// answer the program expects and the picture the boards show. For the lesson view and the
// printed worksheet.
struct TPlannedQuestion {
    int line = 0;           // in the text, from 1
    std::string expression; // "3+4="
    std::string sign;       // the section's, at which the line is cut: "+"
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::optional<std::int32_t> answer; // none where the program stops with an error
    std::string picture;                // "ris/1.jpg"
};

// text: UTF-8 with "\n" line ends, as the editor holds it. Lines the program cannot read as a
// question come with no answer and their operands as far as they convert.
std::vector<TPlannedQuestion> PlanLevel(std::string_view text, char digit);
