/*
 * Drops blanks and tabs from a line and matches the rest against a sign followed by a level digit:
 * "N 2" becomes "N2" and gives digit 2 with sign "N".
 */
#include "MarkerLookalike.h"

namespace {

const std::string_view kMarkerSign = "№";
const char* const kLookalikeSigns[] = {"N", "#", "No"};
// The longest marker or look-alike, "№1" in UTF-8.
constexpr std::size_t kLongest = 4;

} // namespace

std::optional<TMarkerLookalike> MarkerLookalike(std::string_view line) {
    std::string compact;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        // A fifth byte that is no blank rules the line out, so a long question is not copied
        // whole.
        if (compact.size() == kLongest) {
            return std::nullopt;
        }
        compact += c;
    }
    if (compact.size() < 2) {
        return std::nullopt;
    }
    const char digit = compact.back();
    if (digit < '1' || digit > '3') {
        return std::nullopt;
    }
    const std::string_view sign = std::string_view(compact).substr(0, compact.size() - 1);
    if (sign == kMarkerSign) {
        // Equal sizes mean that nothing was dropped; "№ 1" has five bytes against four in compact.
        if (compact.size() == line.size()) {
            return std::nullopt; // the marker itself
        }
        return TMarkerLookalike{digit, ""};
    }
    for (const char* lookalike : kLookalikeSigns) {
        if (sign == lookalike) {
            return TMarkerLookalike{digit, lookalike};
        }
    }
    return std::nullopt;
}
