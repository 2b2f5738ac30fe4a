/*
 * Follows one level through its task file as a state machine: Searching up to the marker, Section
 * up to the first empty line, After up to End, then Done. Lines must come in order, and End must
 * follow the last one, since it closes a section that the file cut short and settles strayLine.
 */
#include "LevelLayout.h"

#include "MarkerLookalike.h"
#include "Quoting.h"
#include "quiz/Parsing.h"

#include <optional>

namespace {

const std::string kMarkerSign = "№";

bool LooksLikeQuestion(const std::string& line) {
    return !line.starts_with(kMarkerSign) && !DetectSign(line).empty() &&
           line.find('=') != std::string::npos;
}

bool MayLookLikeMarker(const std::string& line) {
    return !line.empty() && TLevelLayout::MayBeginMarker(line[0]);
}

} // namespace

TLevelLayout::TLevelLayout(char digit) : digit(digit), marker(kMarkerSign + digit) {}

TLevelLayout::TRole TLevelLayout::LineOfAnyKind(int number, const std::string& line) {
    switch (state) {
    case TState::Searching:
        return Search(number, line);
    case TState::Section:
        // An empty line right after the marker ends the section with questions still 0, and After
        // then takes no line for a stray question.
        if (line.empty()) {
            endLine = number;
            state = TState::After;
            return TRole::SectionEnd;
        }
        if (++questions == 1) {
            sign = DetectSign(line);
        }
        return TRole::Question;
    case TState::After:
        After(number, line);
        return TRole::Other;
    case TState::Done:
        return TRole::Other;
    }
    return TRole::Other;
}

TLevelLayout::TRole TLevelLayout::Search(int number, const std::string& line) {
    if (IsMarker(line)) {
        found = true;
        markerLine = number;
        state = TState::Section;
        return TRole::Marker;
    }
    if (lookalikeLine == 0 && MayLookLikeMarker(line)) {
        Look(number, line);
    }
    return TRole::Other;
}

void TLevelLayout::After(int number, const std::string& line) {
    if (IsMarker(line)) {
        laterMarkers.push_back(number);
    }
    // Until End, strayLine is 0 while only empty lines have followed, -1 once another line turned
    // out to be no question, and otherwise the question's number. The -1 also lets Passes skip
    // later lines.
    if (strayLine == 0 && !line.empty()) {
        if (questions > 0 && LooksLikeQuestion(line)) {
            strayLine = number;
            strayQuote = QuotedLine(line);
        }
        // Only the first line after the end can be a question cut off by an empty line.
        strayLine = strayLine == 0 ? -1 : strayLine;
    }
}

// Most lines are questions of the same length as the marker: its first byte tells them apart.
bool TLevelLayout::IsMarker(const std::string& line) const {
    // Sizes are compared first, so line[0] is never read from an empty line.
    return line.size() == marker.size() && line[0] == marker[0] && line == marker;
}

// A look-alike with another digit is ignored: "N2" counts only for the layout whose digit is 2.
void TLevelLayout::Look(int number, const std::string& line) {
    if (const std::optional<TMarkerLookalike> meant = MarkerLookalike(line);
        meant && meant->digit == digit) {
        lookalikeLine = number;
        lookalikeQuote = QuotedLine(line);
        lookalike = meant->sign;
    }
}

void TLevelLayout::End(int lines) {
    if (state == TState::Section) {
        endOfFile = true;
        // One past the last line: a section running to the end of a 10-line file gets endLine 11.
        endLine = lines + 1;
    }
    if (strayLine < 0) {
        strayLine = 0;
    }
    state = TState::Done;
}
