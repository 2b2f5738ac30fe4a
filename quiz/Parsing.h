#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// How a question line is cut into its sign, its operand texts and the expression shown.
// Lines are UTF-8; the sign and "=" are ASCII, so byte positions cut the same texts.

// "+", "-", "*" or ":", the last of these in that order that occurs in the line; "" for none.
std::string DetectSign(const std::string& line);
// Up to and including the first "="; empty when the line holds none.
std::string ExpressionText(const std::string& line);
// The texts before the first sign and between it and the first "=".
std::pair<std::string, std::string> OperandTexts(const std::string& line, const std::string& sign);
// The same texts as views into the line, for callers that look at every line of a large file.
std::pair<std::string_view, std::string_view> OperandViews(std::string_view line,
                                                           std::string_view sign);
// Throws TConversionError.
std::int32_t ParseInteger(std::string_view text);
// What ParseInteger returns, nullopt where it throws: no exception on a path taken per line.
std::optional<std::int32_t> ToInteger(std::string_view text);
