#pragma once
#include <cstdint>
#include <string>
#include <utility>

// How a question line is cut into its sign, its operand texts and the expression shown.
// Lines are UTF-8; the sign and "=" are ASCII, so byte positions cut the same texts.

// "+", "-", "*" or ":", the last of these in that order that occurs in the line; "" for none.
std::string DetectSign(const std::string& line);
// Up to and including the first "="; empty when the line holds none.
std::string ExpressionText(const std::string& line);
// The texts before the first sign and between it and the first "=".
std::pair<std::string, std::string> OperandTexts(const std::string& line, const std::string& sign);
// Throws TConversionError.
std::int32_t ParseInteger(const std::string& text);
