/*
 * Cuts an operand into pieces, finds the first and last that are not blank, and rebuilds the text
 * without the blanks that do harm, naming each kind dropped. Blanks between those two pieces are
 * kept.
 */
#include "OperandBlanks.h"

#include <algorithm>
#include <cstddef>

namespace {

const std::string kNoBreakSpace = "\xC2\xA0";

// The length set here counts only when the result is true. compare stops at the end of the text,
// so a lone last \xC2 is simply unequal.
bool IsBlankAt(const std::string& text, std::size_t i, std::size_t& length) {
    if (text[i] == ' ' || text[i] == '\t') {
        length = 1;
        return true;
    }
    length = kNoBreakSpace.size();
    return text.compare(i, length, kNoBreakSpace) == 0;
}

std::string BlankName(const std::string& blank) {
    if (blank == " ") {
        return "пробел";
    }
    return blank == "\t" ? "табуляция" : "неразрывный пробел";
}

void AddName(std::vector<std::string>& names, const std::string& blank) {
    const std::string name = BlankName(blank);
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
    }
}

} // namespace

TTrimmedOperand TrimOperand(const std::string& operand) {
    std::vector<std::string> blanks; // the operand cut into blanks and other characters
    std::vector<bool> isBlank;
    for (std::size_t i = 0, length = 0; i < operand.size(); i += length) {
        const bool blank = IsBlankAt(operand, i, length);
        if (!blank) {
            // Other characters go byte by byte; the pieces are joined again in order, so longer
            // UTF-8 characters come out whole.
            length = 1;
        }
        blanks.push_back(operand.substr(i, length));
        isBlank.push_back(blank);
    }
    const auto firstText = std::find(isBlank.begin(), isBlank.end(), false);
    if (firstText == isBlank.end()) {
        return {operand, {}, {}}; // blanks only: no number to put them before or behind
    }
    const std::size_t first = static_cast<std::size_t>(firstText - isBlank.begin());
    // For tab, space, "12", space the five pieces give first 2 and last 5 - 1 - 1 = 3; the text
    // becomes " 12", with the tab in leading and the last space in trailing.
    const std::size_t last =
        isBlank.size() - 1 -
        static_cast<std::size_t>(std::find(isBlank.rbegin(), isBlank.rend(), false) -
                                 isBlank.rbegin());
    TTrimmedOperand trimmed;
    for (std::size_t i = 0; i < blanks.size(); ++i) {
        // A plain space before the number fails this test and is kept by the last branch.
        if (i < first && blanks[i] != " ") {
            AddName(trimmed.leading, blanks[i]);
        } else if (i > last) {
            AddName(trimmed.trailing, blanks[i]);
        } else {
            trimmed.text += blanks[i];
        }
    }
    return trimmed;
}

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}
