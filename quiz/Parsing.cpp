#include "quiz/Parsing.h"

#include "quiz/Errors.h"

#include <cstddef>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The 1-based position of a found offset, 0 for none.
std::size_t Position(std::size_t found) { return found == std::string_view::npos ? 0 : found + 1; }

// Kept out of the short path below, so that the path taken for every question stays small.
[[gnu::noinline]] std::size_t PositionOfText(std::string_view line, std::string_view wanted) {
    return Position(line.find(wanted));
}

// The 1-based position of the first occurrence, 0 when absent or when wanted is empty.
std::size_t PositionOf(std::string_view line, std::string_view wanted) {
    if (wanted.size() != 1) {
        return wanted.empty() ? 0 : PositionOfText(line, wanted);
    }
    // Signs and "=" are one character, and questions short: a plain loop beats the search's setup.
    if (line.size() <= 32) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == wanted[0]) {
                return i + 1;
            }
        }
        return 0;
    }
    return Position(line.find(wanted[0]));
}

// Text of one to nine decimal digits, which no other rule reads otherwise and which cannot
// overflow: the operands of nearly every question.
std::optional<std::int32_t> ShortDecimal(std::string_view text) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::string DetectSign(const std::string& line) {
    std::string sign;
    for (const char* candidate : {"+", "-", "*", ":"}) {
        if (line.find(candidate) != std::string::npos) {
            sign = candidate;
        }
    }
    return sign;
}

std::string ExpressionText(const std::string& line) {
    const std::size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(0, equals + 1);
}

std::pair<std::string, std::string> OperandTexts(const std::string& line, const std::string& sign) {
    const auto [first, second] = OperandViews(line, sign);
    return {std::string(first), std::string(second)};
}

std::pair<std::string_view, std::string_view> OperandViews(std::string_view line,
                                                           std::string_view sign) {
    const std::size_t p = PositionOf(line, sign);
    const std::size_t e = PositionOf(line, "=");
    const std::string_view first = p == 0 ? std::string_view() : line.substr(0, p - 1);
    std::string_view second;
    // With no sign p is 0, and the second text is everything before the "=".
    if (e > p + 1) {
        second = line.substr(p, e - p - 1);
    }
    return {first, second};
}

std::int32_t ParseInteger(std::string_view text) {
    if (const std::optional<std::int32_t> value = ToInteger(text)) {
        return *value;
    }
    throw TConversionError("'" + std::string(text) + "' is not a valid integer value");
}

std::optional<std::int32_t> ToInteger(std::string_view text) {
    if (const std::optional<std::int32_t> value = ShortDecimal(text)) {
        return value;
    }
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
    const unsigned base = hex ? 16 : 10;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexValue(text[i]) : IsDigit(text[i]) ? text[i] - '0' : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + static_cast<unsigned>(digit);
        if (value > limit) {
            return std::nullopt;
        }
    }
    // Hexadecimal text is a 32-bit pattern that the sign then negates, wrapping like the pattern.
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) {
        bits = 0u - bits;
    }
    return static_cast<std::int32_t>(bits);
}
