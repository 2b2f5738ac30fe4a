#pragma once
#include "quiz/Boards.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Nearly every question of a long level reads "12+3=15": digits, the section's sign, digits, "="
// and perhaps the written result. This reads such a line in one pass and tells whether its result
// leaves nothing to say, so that the checker spends on it little more than the reader. It is only
// a shortcut: on any other byte it declines, and the general cut and checks decide.

struct TQuickQuestion {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t written = 0;
    bool hasWritten = false; // nothing after the "="
};

namespace NQuick {

// One to nine decimal digits from `at`, which cannot overflow; advances `at` past them. The byte
// after the line's last is no digit (see ReadQuickQuestion): the loop needs no test of the
// length.
inline bool Digits(const char* text, std::size_t& at, std::int32_t& value) {
    auto digit = static_cast<unsigned>(static_cast<unsigned char>(text[at]) - '0');
    if (digit > 9) {
        return false;
    }
    const std::size_t last = at + 8;
    value = static_cast<std::int32_t>(digit);
    while ((digit = static_cast<unsigned char>(text[++at]) - '0') <= 9) {
        if (at > last) {
            return false;
        }
        value = value * 10 + static_cast<std::int32_t>(digit);
    }
    return true;
}

} // namespace NQuick

// The numbers of a line shaped `digits sign digits = [digits]`; nullopt for any other line. The
// byte after the line's last must be readable and be an LF, a CR, a Ctrl-Z or a NUL, as after a
// string's text or a line of TTaskReader::NextBytes: no digit, sign or "=", so that a test of a
// byte against them also tells the line goes on. The shape is all ASCII, the same in the file's
// CP1251 as in UTF-8.
inline std::optional<TQuickQuestion> ReadQuickQuestion(std::string_view line, char sign) {
    const char* text = line.data();
    TQuickQuestion question;
    std::size_t at = 0;
    if (!NQuick::Digits(text, at, question.first) || text[at] != sign) {
        return std::nullopt;
    }
    ++at;
    if (!NQuick::Digits(text, at, question.second) || text[at] != '=') {
        return std::nullopt;
    }
    ++at;
    if (at == line.size()) {
        return question;
    }
    if (!NQuick::Digits(text, at, question.written) || at != line.size()) {
        return std::nullopt;
    }
    question.hasWritten = true;
    return question;
}

// Whether the result checks would find nothing: the answer is 0 to 24 without a remainder, both
// operands fit their boards, and a written result is that answer. false: they decide.
inline bool QuietResult(char sign, const TQuickQuestion& question) {
    const std::int32_t a = question.first;
    const std::int32_t b = question.second;
    if (a < 0 || a > kOperandCells || b < 0 || b > kOperandCells) {
        return false;
    }
    std::int32_t result = 0;
    switch (sign) {
    case '+':
        result = a + b;
        break;
    case '-':
        result = a - b;
        break;
    case '*':
        result = a * b;
        break;
    case ':':
        if (b == 0 || a % b != 0) {
            return false;
        }
        result = a / b;
        break;
    default:
        return false;
    }
    return result >= 0 && result <= kAnswerCells &&
           (!question.hasWritten || question.written == result);
}
