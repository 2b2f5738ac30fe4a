/*
 * Works out, from text and numbers alone, how a task file splits into lines, how CP1251 and UTF-8
 * convert, and what a question line's sign, operands, result and mark come to. A line can go from
 * SplitLines through DecodeCp1251 to DetectSign, whose sign tells OperandTexts where to cut;
 * ParseInteger reads the two texts and Result takes the numbers. EncodeCp1251 and IsValidUtf8
 * share the strict walk in ForEachCodePoint. The only state is a lookup table built on first use
 * and constant afterwards.
 */
#include "Reference.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace reference {
namespace {

constexpr char kLf = 10;
constexpr char kCr = 13;
constexpr char kCtrlZ = 26;

// Code points of bytes 0x80..0xFF, taken from the code page's published table.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Three bytes are the longest form here, enough for every code point in kHighHalf: 0x0410 becomes
// D0 90 and 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Calls take(c) for every code point of strict UTF-8 (no overlong forms, no surrogates); false
// for text that is no such UTF-8 or when take returns false.
template <class F> bool ForEachCodePoint(std::string_view text, F take) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest code point that needs this many bytes; a smaller one is an overlong form,
        // so C0 80, which decodes to 0, fails against 0x80.
        char32_t least = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the text: a two-byte lead at i = 0 in a text
        // of size 1 gives 1 >= 1 and fails. For a single byte the size is raised by 1, so the last
        // byte of the text still passes.
        if (i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        // take stands last, so it sees only code points that passed the range checks. What it did
        // for earlier ones is not undone when a later one fails.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || !take(c)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// Byte 0x80..0xFF by code point, 0 where CP1251 has none.
const std::array<unsigned char, 0x2200>& HighHalfBytes() {
    static const auto bytes = [] {
        // The highest code point in kHighHalf is 0x2122, so 0x2200 entries hold them all. The
        // stored bytes start at 0x80, which leaves 0 free to mean none.
        std::array<unsigned char, 0x2200> table{};
        for (std::size_t k = 0; k < kHighHalf.size(); ++k) {
            table[kHighHalf[k]] = static_cast<unsigned char>(0x80 + k);
        }
        return table;
    }();
    return bytes;
}

// The 1-based place of the first match, 0 when there is none; an empty text counts as not found,
// which is what a line without a sign needs.
std::size_t Position(std::string_view line, std::string_view what) {
    if (what.empty()) {
        return 0;
    }
    const auto at = line.find(what);
    return at == std::string_view::npos ? 0 : at + 1;
}

} // namespace

// An empty file has no lines, and a line break at the very end adds no empty line after it: "1"
// and LF give one line with consumedTo 2.
std::vector<TLine> SplitLines(std::string_view file) {
    std::vector<TLine> lines;
    std::size_t pos = 0;
    const std::size_t n = file.size();
    while (pos < n) {
        TLine line;
        while (pos < n) {
            const char b = file[pos];
            if (b == kLf) {
                ++pos;
                break;
            }
            if (b == kCr) {
                if (pos + 1 < n && file[pos + 1] == kLf) {
                    pos += 2;
                    break;
                }
                // The line goes on after the dropped CR, so "a", CR, "b" reads as "ab"; of CR CR
                // LF the first is dropped and the other two end the line.
                ++pos;
                continue;
            }
            // Ctrl-Z ends the line and takes the bytes up to and including the next LF with it.
            // Another Ctrl-Z stops the skipping but is left for the next line: "1", Ctrl-Z, "2",
            // Ctrl-Z, "3" gives "1" with consumedTo 3, then an empty line with consumedTo 5.
            if (b == kCtrlZ) {
                ++pos;
                while (pos < n && file[pos] != kLf && file[pos] != kCtrlZ) {
                    ++pos;
                }
                if (pos < n && file[pos] == kLf) {
                    ++pos;
                }
                break;
            }
            std::size_t run = pos + 1;
            while (run < n && file[run] != kLf && file[run] != kCr && file[run] != kCtrlZ) {
                ++run;
            }
            line.bytes.append(file.substr(pos, run - pos));
            pos = run;
        }
        line.consumedTo = pos;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string DecodeCp1251(std::string_view bytes) {
    std::string out;
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // u is unsigned, so the index stays within 0..127 even where char is signed.
        AppendUtf8(out, u < 0x80 ? char32_t{u} : kHighHalf[u - 0x80]);
    }
    return out;
}

std::optional<std::string> EncodeCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const bool encoded = ForEachCodePoint(utf8, [&](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
            return true;
        }
        if (c >= HighHalfBytes().size() || HighHalfBytes()[c] == 0) {
            return false;
        }
        out += static_cast<char>(HighHalfBytes()[c]);
        return true;
    });
    // A failure halfway leaves the characters before it in out, so out is returned only when the
    // whole text was encoded.
    return encoded ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

bool IsValidUtf8(std::string_view text) {
    return ForEachCodePoint(text, [](char32_t) { return true; });
}

// The last sign of the list that occurs anywhere wins, wherever it stands in the line: "-3+5="
// gives "-" and "6:2*1=" gives ":". Empty when none occurs.
std::string DetectSign(std::string_view line) {
    std::string result;
    for (const char* sign : {"+", "-", "*", ":"}) {
        if (line.find(sign) != std::string_view::npos) {
            result = sign;
        }
    }
    return result;
}

// Keeps the first "=" itself: "2+3=5" gives "2+3=". Without one the position is 0 and the text is
// empty.
std::string ExpressionText(std::string_view line) {
    const auto e = Position(line, "=");
    return std::string(line.substr(0, e));
}

std::pair<std::string, std::string> OperandTexts(std::string_view line, std::string_view sign) {
    const auto p = static_cast<long long>(Position(line, sign));
    const auto e = static_cast<long long>(Position(line, "="));
    // Since p is 1-based, it is also the 0-based index just after the sign. For "12+3=15" p is 3
    // and e is 5, so the first text is the 2 characters "12" and the second the 1 character "3".
    std::string first = p == 0 ? std::string() : std::string(line.substr(0, p - 1));
    // Signed, because it drops below zero when "=" is missing or stands before the sign: "2+3" has
    // p = 2 and e = 0, so count is -3 and the second text stays empty.
    const long long count = e - p - 1;
    std::string second;
    if (count > 0 && p + 1 <= static_cast<long long>(line.size())) {
        second = std::string(line.substr(p, count));
    }
    return {first, second};
}

// Restated through std::from_chars, which reads the digits of either base and nothing else: what
// stands before them is taken off mark by mark, and what from_chars does not use fails the text.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
    // Only leading spaces are skipped; a text of nothing but spaces gives npos, which min cuts to
    // the size, leaving an empty text that fails below.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    int base = 10;
    for (const std::string_view mark : {"$", "x", "X", "0x", "0X"}) {
        if (text.starts_with(mark)) {
            base = 16;
            text.remove_prefix(mark.size());
            break;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const char* const end = text.data() + text.size();
    // For an unsigned type from_chars accepts no sign, so "--5" and "$-5" fail, as does a trailing
    // space through used != end.
    const auto [used, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || used != end) {
        return std::nullopt;
    }
    // A hexadecimal text is any 32-bit pattern, which the sign negates modulo 2^32; a decimal one
    // must fit the signed range on its own side.
    const std::uint64_t most = base == 16 ? 0xFFFFFFFFull
                               : negative ? 0x80000000ull
                                          : 0x7FFFFFFFull;
    if (value > most) {
        return std::nullopt;
    }
    // "-5" gives 4294967291, which casts to -5, and "$FFFFFFFF" casts to -1. For "-0" the pattern
    // is 2^32, which the 32-bit cast brings back to 0.
    const std::uint64_t pattern = negative ? (1ull << 32) - value : value;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
}

std::string ConversionMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

TResult Result(std::string_view sign, std::int32_t first, std::int32_t second) {
    // Unsigned arithmetic wraps modulo 2^32 where signed overflow would be undefined: 2147483647 +
    // 1 comes out as -2147483648.
    const auto a = static_cast<std::uint32_t>(first);
    const auto b = static_cast<std::uint32_t>(second);
    if (sign == "+") {
        return {static_cast<std::int32_t>(a + b), {}};
    }
    if (sign == "-") {
        return {static_cast<std::int32_t>(a - b), {}};
    }
    if (sign == "*") {
        return {static_cast<std::int32_t>(a * b), {}};
    }
    if (sign == ":") {
        if (second == 0) {
            return {std::nullopt, "Division by zero"};
        }
        // The quotient 2147483648 does not fit in 32 bits, so the division itself must not be
        // reached.
        if (first == INT32_MIN && second == -1) {
            return {std::nullopt, "Integer overflow"};
        }
        // Rounds toward zero: -7 : 2 gives -3.
        return {first / second, {}};
    }
    return {};
}

bool IsDecoderMessage(std::string_view message) {
    constexpr std::string_view prefix = "JPEG error #";
    // The prefix alone, with no digit after it, does not count.
    if (message.size() <= prefix.size() || message.substr(0, prefix.size()) != prefix) {
        return false;
    }
    for (const char c : message.substr(prefix.size())) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string Mark(std::int32_t right, std::int32_t answered) {
    // Also takes 0 of 0, which gives "12" without a division by zero.
    if (right == answered) {
        return "12";
    }
    const double quotient = static_cast<double>(right) * 12.0 / static_cast<double>(answered);
    // In the default rounding mode 1 of 8 is 1.5 and gives "2", and 5 of 24 is 2.5 and gives "2"
    // as well.
    return std::to_string(static_cast<long long>(std::nearbyint(quotient)));
}

} // namespace reference
