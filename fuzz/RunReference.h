#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Plain restatements of the quiz's rules for a whole run, beside Reference.h's text rules: which
// task file a caption picks, which cells a question fills, what the operands are and which phrase
// a draw gives, so that the quiz target can hold every step of a run against them.
namespace reference {

// The n-th character (0-based) of UTF-8 text, empty past its end.
std::string Character(const std::string& text, std::size_t n);

// The task file an operation's caption picks by its first letter; kept for any other caption.
std::string TaskFileFor(const std::string& caption, const std::string& kept);

// The cells that the two boards fill for these operands, in their order: 1..12, then 13..24.
std::vector<int> OperandCells(std::int32_t first, std::int32_t second);

// The operands of a question line; failedText is the first operand text that is no number.
struct TOperands {
    std::optional<std::int32_t> first;
    std::optional<std::int32_t> second;
    std::string failedText;
};
TOperands Operands(const std::string& line, const std::string& sign);

// The phrase for an answer; drawn: the generator's draw, 0..7.
const std::string& Feedback(bool right, int drawn);

} // namespace reference
