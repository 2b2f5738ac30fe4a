#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Plain, slow restatements of the engine's text rules, written apart from the engine so that a
// fuzz target can hold the real code against them byte for byte.
namespace reference {

// One line as the reader should return it, in the file's own CP1251 bytes, and how many bytes of
// the file have been consumed once it is returned.
struct TLine {
    std::string bytes;
    std::size_t consumedTo = 0;
};

// The lines of a whole file by the reader's line rules (LF, CR LF, lone CR dropped, Ctrl-Z).
std::vector<TLine> SplitLines(std::string_view file);

// CP1251 bytes to UTF-8, byte 0x98 (unassigned in CP1251) as U+0098.
std::string DecodeCp1251(std::string_view bytes);
// The inverse of DecodeCp1251; nullopt for text that is no UTF-8 or holds a character CP1251
// lacks.
std::optional<std::string> EncodeCp1251(std::string_view utf8);

bool IsValidUtf8(std::string_view text);

std::string DetectSign(std::string_view line);
std::string ExpressionText(std::string_view line);
std::pair<std::string, std::string> OperandTexts(std::string_view line, std::string_view sign);
std::optional<std::int32_t> ParseInteger(std::string_view text);
std::string ConversionMessage(std::string_view text);

// The result a question expects; instead the error's text for a division by 0 or for
// -2147483648 : -1; neither for a sign that is none of the four.
struct TResult {
    std::optional<std::int32_t> value;
    std::string error;
};
TResult Result(std::string_view sign, std::int32_t first, std::int32_t second);

// "JPEG error #" and the decoder's message number.
bool IsDecoderMessage(std::string_view message);

// "12" when every answer was right, else right * 12 / answered to the nearest, halves to even.
std::string Mark(std::int32_t right, std::int32_t answered);

} // namespace reference
