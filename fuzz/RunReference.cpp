/*
 * Derives what a step of a run should show from a caption, a question line or a draw. TaskFileFor
 * goes by the first letter that Character cuts out, and Operands joins OperandTexts and
 * ParseInteger into the numbers that OperandCells can take.
 */
#include "RunReference.h"

#include "Reference.h"

#include <array>

namespace reference {

std::string Character(const std::string& text, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t k = 0; at < text.size(); ++k) {
        std::size_t length = 1;
        // Bytes 0x80..0xBF continue the character before them, so in "Сл" character 1 starts at
        // byte 2.
        while (at + length < text.size() &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
            ++length;
        }
        if (k == n) {
            return text.substr(at, length);
        }
        at += length;
    }
    return {};
}

std::string TaskFileFor(const std::string& caption, const std::string& kept) {
    const std::string first = Character(caption, 0);
    if (first == "С") {
        return "ris/slog.plv";
    }
    if (first == "В") {
        return "ris/vuch.plv";
    }
    if (first == "У") {
        return "ris/umnog.plv";
    }
    if (first == "Д") {
        return "ris/delen.plv";
    }
    return kept;
}

std::vector<int> OperandCells(std::int32_t first, std::int32_t second) {
    std::vector<int> cells;
    // A board stops at 12 cells, and zero or a negative operand fills none: 15 and 2 give 1..12,
    // then 13 and 14.
    for (int i = 1; i <= 12 && i <= first; ++i) {
        cells.push_back(i);
    }
    for (int i = 1; i <= 12 && i <= second; ++i) {
        cells.push_back(12 + i);
    }
    return cells;
}

TOperands Operands(const std::string& line, const std::string& sign) {
    const auto texts = OperandTexts(line, sign);
    TOperands operands;
    operands.first = ParseInteger(texts.first);
    if (!operands.first) {
        // Returns at once, so when both texts are bad the first is reported and second stays
        // empty.
        operands.failedText = texts.first;
        return operands;
    }
    operands.second = ParseInteger(texts.second);
    if (!operands.second) {
        operands.failedText = texts.second;
    }
    return operands;
}

const std::string& Feedback(bool right, int drawn) {
    static const std::array<std::array<std::string, 8>, 2> kFeedback = {{
        {"Плохо", "Не повезло", "Не угадал", "Бывает", "Не горюй", "Неверно", "Ух-Ух",
         "Я опечален"},
        {"Умничка!", "Неплохо!", "Здорово!", "Отлично!", "Так держать!", "Молодец!", "Супер!",
         "Классно!"},
    }};
    // The table is static, so the reference stays valid after the call.
    return kFeedback[right ? 1 : 0][static_cast<std::size_t>(drawn)];
}

} // namespace reference
