/*
 * Turns the bytes of a task file into bytes the program can read, with a list of what was changed.
 * FixTaskFile decodes the input to UTF-8 text, mends CR-only line ends, passes the lines through
 * TLineFixer for markers, signs and blanks, and encodes the result in CP1251. It is all or
 * nothing: if anything is left in unfixed, the original bytes come back with no fixes. Lines in
 * fixes are counted in the mended file, those in unfixed in the text before the line fixes.
 */
#include "TaskFileFix.h"

#include "CannotHold.h"
#include "MarkerLookalike.h"
#include "OperandBlanks.h"
#include "Quoting.h"
#include "SectionWalk.h"
#include "SignSubstitutions.h"
#include "TaskLines.h"
#include "quiz/Cp1251.h"
#include "quiz/Parsing.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";
const std::string kMarkerSign = "№";
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr int kLevels = 3;
// A file full of characters that CP1251 cannot hold is named by its first ones.
constexpr std::size_t kMostNamed = 20;

// For each level that has no marker, the index of the first line that the checker names as meant
// for it; lines.size() for none. A level with its marker keeps every look-alike as it is: which
// one was meant is then in doubt, and the program reads the level already.
std::array<std::size_t, kLevels> MeantMarkers(const std::vector<TTaskLine>& lines) {
    // lines.size() can never equal an index of a line, so in Run it matches nothing.
    std::array<std::size_t, kLevels> meant;
    meant.fill(lines.size());
    bool marked[kLevels] = {false, false, false};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string read = lines[i].ProgramText();
        // Asked first, so a line that already is a marker is never taken for a look-alike.
        if (const int level = MarkerLevel(read); level != 0) {
            marked[level - 1] = true;
        } else if (const std::optional<TMarkerLookalike> lookalike = MarkerLookalike(read);
                   lookalike && lines[i].Editable()) {
            // min keeps the first candidate: look-alikes of level 2 at indexes 4 and 9 leave 4.
            // The digit must be '1' to '3' to stay inside the array.
            std::size_t& first = meant[lookalike->digit - '1'];
            first = std::min(first, i);
        }
    }
    // Done after the loop because a real marker may stand below its look-alike and must still
    // cancel it.
    for (int level = 0; level < kLevels; ++level) {
        if (marked[level]) {
            meant[level] = lines.size();
        }
    }
    return meant;
}

// The file stays as it is when a character stops the fixing, so each is named where it stands in
// it: the same characters as in the fixed text, less the signs that the fixes replace everywhere.
std::vector<TUnencodable> UnencodableAsItStands(const std::string& text) {
    std::vector<TUnencodable> unencodable;
    // Only the list is wanted; the encoded text is dropped. The offsets then point into text
    // itself, as TaskPlaceAt needs.
    TCp1251().Encode(text, unencodable);
    // A sign such as "×" is no obstacle, as Substitute replaces it wherever it stands. Storable
    // ones need no test, since CP1251 holds them and Encode has no cause to list them.
    std::erase_if(unencodable, [](const TUnencodable& character) {
        return std::any_of(std::begin(kSignSubstitutions), std::end(kSignSubstitutions),
                           [&](const TSignSubstitution& substitution) {
                               return !substitution.storable &&
                                      substitution.from == character.character;
                           });
    });
    return unencodable;
}

// Gives each line its number as the program counts, where one TTaskLine may stand for several
// lines: counts of 1, 3 and 1 give the numbers 1, 2 and 5.
std::vector<TTaskLine> NumberedLines(const std::string& text) {
    std::vector<TTaskLine> lines = SplitTaskLines(text);
    int number = 1;
    for (TTaskLine& line : lines) {
        line.number = number;
        number += line.Count();
    }
    return lines;
}

// Mends what makes the program reject a line or miss a marker, walking the lines once, top to
// bottom, with the sections as the program's reader finds them.
class TLineFixer {
public:
    // fixes is kept by reference and filled during Run, so it must outlive the fixer.
    explicit TLineFixer(std::vector<TFix>& fixes) : fixes(fixes) {}

    std::vector<TTaskLine> Run(std::vector<TTaskLine> lines) {
        // Worked out before the loop, which moves the lines away one by one.
        const std::array<std::size_t, kLevels> meant = MeantMarkers(lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto level = std::find(meant.begin(), meant.end(), i);
            // The position in meant gives the level: index 0 is level 1. A line that is no one's
            // marker gets 0.
            Take(std::move(lines[i]), level == meant.end() ? 0 : 1 + (level - meant.begin()));
        }
        // out is moved away and number and walk are not reset, so a fixer serves for a single Run.
        return std::move(out);
    }

private:
    // Makes the line the level's marker; returns what was done.
    static std::string MendMarker(TTaskLine& line, int level) {
        // Only for a line that MeantMarkers picked, since the look-alike is used below without a
        // test. Level 2 gives "№2".
        const std::string marker = kMarkerSign + static_cast<char>('0' + level);
        const std::optional<TMarkerLookalike> lookalike = MarkerLookalike(line.text);
        const std::string why =
            lookalike->sign.empty()
                ? "программа узнаёт метку, только когда в строке нет ничего, "
                  "кроме двух её знаков"
                : "метку уровня пишут знаком «№», а не " + Quoted(lookalike->sign);
        // Built before line.text is overwritten, because it quotes the old text. It is returned
        // rather than added to fixes, as the line's final number is not known until Take has
        // decided on an empty line.
        std::string mended =
            "строка " + QuotedLine(line.text) + " стала меткой " + Quoted(marker) + ": " + why;
        line.text = marker;
        return mended;
    }

    // meantLevel: the level whose marker the line is meant to be; 0 for none.
    void Take(TTaskLine line, long meantLevel) {
        // Mended first, so that MarkerLevel below already sees the new marker and the section
        // above is closed before it.
        const std::string mended =
            meantLevel == 0 ? "" : MendMarker(line, static_cast<int>(meantLevel));
        const int level = MarkerLevel(line.ProgramText());
        if (level != 0 && walk.InRun() && walk.PreviousIsQuestion()) {
            TTaskLine empty;
            empty.end = out.back().end;
            empty.number = number;
            fixes.push_back({number, "вставлена пустая строка перед меткой " +
                                         Quoted(line.ProgramText()) +
                                         ": без неё программа читала метку как ещё один вопрос "
                                         "раздела выше"});
            out.push_back(std::move(empty));
            ++number;
            walk.EndRun();
        }
        if (!mended.empty()) {
            fixes.push_back({number, mended});
        }
        std::vector<const TSignSubstitution*> used;
        // Decided before the signs change, and kept for the steps below.
        const bool question = walk.IsQuestion(line.ProgramText(), level);
        if (question && line.Editable()) {
            // Without "=", find gives npos, and substr and replace then both take the whole line.
            // In "5 – 3=2 – 1" only the first dash is changed here, as storable signs after "="
            // are left alone.
            const std::size_t equals = line.text.find('=');
            std::string expression = line.text.substr(0, equals);
            Substitute(expression, true, used);
            line.text.replace(0, equals, expression);
        }
        // The rest of the line and its tail get only the signs that CP1251 cannot hold, because a
        // single one left anywhere would stop the whole fix. used is shared by the three calls, so
        // each sign is reported once for a line.
        Substitute(line.text, false, used);
        Substitute(line.tail, false, used);
        for (const TSignSubstitution* substitution : used) {
            fixes.push_back({number, "вместо " + Quoted(substitution->from) + " (" +
                                         std::string(substitution->name) + ") теперь " +
                                         Quoted(substitution->to)});
        }
        // Follows the line with its signs already replaced, so the walk sees the program's own
        // signs, and comes before FixBlanks, which asks the walk for the section's sign.
        walk.Follow(line.ProgramText(), level, question);
        if (question && line.Editable() && !walk.Sign().empty()) {
            FixBlanks(line.text);
        }
        // Comes after FixBlanks, which reports under the current number. A line that counts as
        // three moves number on by 3.
        line.number = number;
        number += line.Count();
        if (line.Count() > 1) {
            walk.EndRun();
        }
        out.push_back(std::move(line));
    }

    static void Substitute(std::string& text, bool all,
                           std::vector<const TSignSubstitution*>& used) {
        // all is true only for the part of a question before "="; otherwise the storable signs are
        // skipped.
        for (const TSignSubstitution& substitution : kSignSubstitutions) {
            if (substitution.storable && !all) {
                continue;
            }
            bool replaced = false;
            // The search goes on behind the sign just written: in "2×3" the two bytes of "×" at 1
            // become one, and the next search starts at 2.
            for (std::size_t at = text.find(substitution.from); at != std::string::npos;
                 at = text.find(substitution.from, at + substitution.to.size())) {
                text.replace(at, substitution.from.size(), substitution.to);
                replaced = true;
            }
            if (replaced && std::find(used.begin(), used.end(), &substitution) == used.end()) {
                used.push_back(&substitution);
            }
        }
    }

    // The program cuts every question of a section at the sign of its first question.
    void FixBlanks(std::string& text) {
        const std::string& sign = walk.Sign();
        // The cut at at + 1 takes the sign to be one byte long. A line without the sign or "=", or
        // with "=" before the sign, has no two operands to trim and stays as it is.
        const std::size_t at = text.find(sign);
        const std::size_t equals = text.find('=');
        if (at == std::string::npos || equals == std::string::npos || equals < at) {
            return;
        }
        const TTrimmedOperand first = TrimOperand(text.substr(0, at));
        // In "12 + 5 =17" the sign is at 3 and "=" at 7, so TrimOperand gets "12 " and then 3
        // characters from 4, " 5 ". Everything from "=" on is kept untouched.
        const TTrimmedOperand second = TrimOperand(text.substr(at + 1, equals - at - 1));
        text = first.text + sign + second.text + text.substr(equals);
        const std::string signName = "знаком " + Quoted(sign);
        const std::pair<const std::vector<std::string>*, std::string> places[] = {
            {&first.leading, "перед первым числом"},
            {&first.trailing, "перед " + signName},
            {&second.leading, "после знака " + Quoted(sign)},
            {&second.trailing, "перед «=»"},
        };
        // Each place where something was removed gets its own entry, up to four for a line; an
        // empty list means nothing was taken there.
        for (const auto& [names, place] : places) {
            if (!names->empty()) {
                fixes.push_back({number, place + " убрано лишнее: " + JoinedNames(*names)});
            }
        }
    }

    std::vector<TFix>& fixes;
    std::vector<TTaskLine> out;
    int number = 1;
    TSectionWalk walk;
};

} // namespace

TTaskFileFix FixTaskFile(std::string_view bytes) {
    TTaskFileFix result;
    // Holds for each early return below: the caller gets the input back unchanged.
    result.bytes = bytes;
    std::vector<TFix> fileFixes;
    std::string text;
    const bool marked = bytes.starts_with(kByteOrderMark);
    const std::string_view body = marked ? bytes.substr(kByteOrderMark.size()) : bytes;
    // Pure ASCII reads the same in both encodings, so without the leading mark it needs no new
    // encoding. With the mark it does, because the mark itself has to go.
    if (marked || (!TCp1251::IsAscii(body) && TCp1251::IsUtf8(body))) {
        if (!TCp1251::IsUtf8(body)) {
            result.unfixed.push_back(
                {0, "файл начинается как файл в кодировке UTF-8, но дальше в нём другая кодировка, "
                    "и неясно, какие в нём буквы: пересохраните его в редакторе в кодировке "
                    "«Кириллица (Windows)» (в Блокноте — «ANSI»)"});
            return result;
        }
        text = body;
        fileFixes.push_back(
            {0, std::string("файл был сохранён не в той кодировке, которую читает программа (в "
                            "UTF-8") +
                    (marked ? " с невидимой меткой в начале" : "") +
                    "): пересохранён в её кодировке"});
    } else {
        text = TCp1251().Decode(bytes);
    }
    if (HasCrOnlyEnds(text)) {
        std::string ended;
        // LF is added after each CR, so "a\rb\r" becomes "a\r\nb\r\n".
        for (char c : text) {
            ended += c;
            if (c == kCr) {
                ended += kLf;
            }
        }
        text = std::move(ended);
        fileFixes.push_back({0,
                             "концы строк были записаны так, как их писали старые компьютеры Mac, "
                             "и программа читала весь файл как одну строку: концы строк "
                             "записаны заново, как в Windows"});
    }
    std::vector<TFix> lineFixes;
    const std::vector<TTaskLine> lines = TLineFixer(lineFixes).Run(SplitTaskLines(text));
    // With no file fix the text was decoded from CP1251, and with no line fix it is unchanged, so
    // there is nothing to encode or to complain of.
    if (fileFixes.empty() && lineFixes.empty()) {
        return result;
    }
    std::vector<TUnencodable> unencodable;
    std::string encoded = TCp1251().Encode(JoinTaskLines(lines), unencodable);
    // The offsets just found belong to the mended text, so the characters are looked up again in
    // the text before the line fixes.
    if (!unencodable.empty()) {
        unencodable = UnencodableAsItStands(text);
    }
    const std::vector<TTaskLine> asItStands = NumberedLines(text);
    for (const TUnencodable& character : unencodable) {
        // unfixed is empty when the loop starts, so its size counts the characters named: of 25,
        // 20 are named and a last entry says that 5 more remain.
        if (result.unfixed.size() == kMostNamed) {
            result.unfixed.push_back(
                {0, "и ещё таких знаков: " + std::to_string(unencodable.size() - kMostNamed)});
            break;
        }
        const TTaskPlace place = TaskPlaceAt(asItStands, character.offset);
        result.unfixed.push_back(
            {place.line, CannotHold(character.character) + "; пока он в файле, файл не исправлен",
             place.column});
    }
    if (!result.unfixed.empty()) {
        return result;
    }
    result.bytes = std::move(encoded);
    result.fixes = std::move(fileFixes);
    std::stable_sort(lineFixes.begin(), lineFixes.end(),
                     [](const TFix& a, const TFix& b) { return a.line < b.line; });
    result.fixes.insert(result.fixes.end(), lineFixes.begin(), lineFixes.end());
    return result;
}
