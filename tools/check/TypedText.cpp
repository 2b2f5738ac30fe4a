/*
 * Replaces characters in typed text and records each replacement with its place. MapTypedText cuts
 * the text into lines and follows the sections with a TSectionWalk to learn which lines are
 * questions. TLineMapper then rewrites each line, with a byte limit that says how far the wider
 * set of replacements applies. The lines are joined again only if something changed.
 */
#include "TypedText.h"

#include "Quoting.h"
#include "SectionWalk.h"
#include "SignSubstitutions.h"
#include "TaskLines.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

const std::string_view kNoBreakSpace = "\xC2\xA0";

bool IsLead(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Maps one line's characters, those that CP1251 holds only before the byte `end`.
class TLineMapper {
public:
    // Appends to the caller's list, so one list gathers the changes of all lines in order.
    TLineMapper(int line, std::vector<TTypedChange>& changes) : line(line), changes(changes) {}

    std::string Map(const std::string& text, std::size_t end) {
        std::string mapped;
        mapped.reserve(text.size());
        int column = 0;
        for (std::size_t i = 0; i < text.size();) {
            // The column steps at the first byte of a character, before the replacement is tried,
            // so a change carries the column of the character it replaces. In "3×4=" the "×" is at
            // byte 1 and column 2; its two bytes are skipped together and "4" gets column 3.
            column += IsLead(text[i]) ? 1 : 0;
            const std::size_t length = Replace(text, i, i < end, column, mapped);
            if (length == 0) {
                mapped += text[i];
                ++i;
            } else {
                i += length;
            }
        }
        return mapped;
    }

private:
    // The bytes taken at i, 0 for none.
    std::size_t Replace(const std::string& text, std::size_t i, bool inExpression, int column,
                        std::string& mapped) {
        const std::string_view rest = std::string_view(text).substr(i);
        for (const TSignSubstitution& substitution : kSignSubstitutions) {
            // A sign that CP1251 cannot hold is replaced anywhere in the line, a storable one only
            // before the limit.
            if ((inExpression || !substitution.storable) && rest.starts_with(substitution.from)) {
                mapped += substitution.to;
                changes.push_back(
                    {line, column, std::string(substitution.from), std::string(substitution.to),
                     "вместо " + Quoted(substitution.from) + " (" + std::string(substitution.name) +
                         ") — " + Quoted(substitution.to)});
                return substitution.from.size();
            }
        }
        if (inExpression && rest.starts_with(kNoBreakSpace)) {
            mapped += ' ';
            changes.push_back({line, column, std::string(kNoBreakSpace), " ",
                               "вместо неразрывного пробела — обычный"});
            return kNoBreakSpace.size();
        }
        return 0;
    }

    int line;
    std::vector<TTypedChange>& changes;
};

// Whether anything in text could be mapped: a quick look first, since the window maps the whole
// text at every pause in typing and a long file has nothing to map.
bool MayMap(std::string_view text) {
    // A hit does not promise a change: a non-breaking space in a heading passes here and is then
    // kept.
    return text.find(kNoBreakSpace) != std::string_view::npos ||
           std::any_of(std::begin(kSignSubstitutions), std::end(kSignSubstitutions),
                       [text](const TSignSubstitution& substitution) {
                           return text.find(substitution.from) != std::string_view::npos;
                       });
}

} // namespace

TTypedText MapTypedText(std::string_view text) {
    TTypedText typed;
    if (!MayMap(text)) {
        typed.text = text;
        return typed;
    }
    std::vector<TTaskLine> lines = SplitTaskLines(std::string(text));
    TSectionWalk walk;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TTaskLine& line = lines[i];
        const std::string read = line.ProgramText();
        const int level = MarkerLevel(read);
        const bool question = walk.IsQuestion(read, level);
        // The limit is a byte offset. A question without "=" gives npos, so the whole line counts
        // as expression; 0 leaves only the signs that cannot be stored to be mapped.
        const std::size_t end = question && line.Editable() ? line.text.find('=') : 0;
        // Must come after IsQuestion, which judges the line by the state that the lines before it
        // left.
        walk.Follow(read, level, question);
        if (line.Count() > 1) {
            // Two or more Ctrl-Z on one physical line read as extra empty lines, which end a run
            // of questions.
            walk.EndRun();
        }
        TLineMapper mapper(static_cast<int>(i) + 1, typed.changes);
        // The limit was found in line.text and stays valid here because the tail is only appended
        // after it.
        line.text = mapper.Map(line.text + line.tail, end);
        // The tail is now part of the text; left in place, it would be written twice by the join.
        line.tail.clear();
    }
    typed.text = typed.changes.empty() ? std::string(text) : JoinTaskLines(lines);
    return typed;
}
