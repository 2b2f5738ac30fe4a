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

// The 1-based position of the first occurrence, 0 when absent or when wanted is empty.
std::size_t PositionOf(const std::string& line, const std::string& wanted) {
    if (wanted.empty()) {
        return 0;
    }
    const std::size_t found = line.find(wanted);
    return found == std::string::npos ? 0 : found + 1;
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
    const std::size_t p = PositionOf(line, sign);
    const std::size_t e = PositionOf(line, "=");
    std::string first = p == 0 ? std::string() : line.substr(0, p - 1);
    std::string second;
    // With no sign p is 0, and the second text is everything before the "=".
    if (e > p + 1) {
        second = line.substr(p, e - p - 1);
    }
    return {std::move(first), std::move(second)};
}

std::int32_t ParseInteger(const std::string& text) {
    const auto fail = [&]() -> std::int32_t {
        throw TConversionError("'" + text + "' is not a valid integer value");
    };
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
        return fail();
    }
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
    const unsigned base = hex ? 16 : 10;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexValue(text[i]) : IsDigit(text[i]) ? text[i] - '0' : -1;
        if (digit < 0) {
            return fail();
        }
        value = value * base + static_cast<unsigned>(digit);
        if (value > limit) {
            return fail();
        }
    }
    // Hexadecimal text is a 32-bit pattern that the sign then negates, wrapping like the pattern.
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) {
        bits = 0u - bits;
    }
    return static_cast<std::int32_t>(bits);
}
