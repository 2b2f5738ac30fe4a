#include "TaskFileFix.h"

#include "CannotHold.h"
#include "Quoting.h"
#include "quiz/Cp1251.h"
#include "quiz/Parsing.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";
const std::string kNoBreakSpace = "\xC2\xA0";
const std::string kMarkerSign = "№";
constexpr char kCtrlZ = '\x1A';
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr int kLevels = 3;
// A file full of characters that CP1251 cannot hold is named by its first ones.
constexpr std::size_t kMostNamed = 20;

struct TSubstitution {
    std::string_view from;
    std::string_view name;
    std::string_view to;
    bool storable; // CP1251 holds it, so it goes only where the program would stumble on it
};

const TSubstitution kSubstitutions[] = {
    {"×", "знак умножения", "*", false}, {"÷", "знак деления", ":", false},
    {"−", "знак минуса", "-", false},    {"–", "среднее тире", "-", true},
    {"—", "длинное тире", "-", true},
};

// One physical line, cut as the program's reader cuts it.
struct TLine {
    std::string text; // up to the first Ctrl-Z: what the program reads
    std::string tail; // from that Ctrl-Z to the line end: skipped by the program, kept here
    std::string end;  // "\r\n", "\n", or "" on a last line without one
    int number = 0;   // the program's number of its first line in the fixed file

    // A Ctrl-Z ends the line, and each further one on the same physical line begins one more,
    // empty, line.
    int Count() const {
        return std::max(1, static_cast<int>(std::count(tail.begin(), tail.end(), kCtrlZ)));
    }
    // A CR inside the text is dropped by the reader; such a line is left as it is.
    bool Editable() const { return text.find(kCr) == std::string::npos; }
    std::string ProgramText() const {
        std::string read = text;
        std::erase(read, kCr);
        return read;
    }
};

std::vector<TLine> SplitLines(const std::string& text) {
    std::vector<TLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find(kLf, start);
        TLine line;
        std::string content = text.substr(start, lf == std::string::npos ? lf : lf - start);
        start = lf == std::string::npos ? text.size() : lf + 1;
        if (lf != std::string::npos) {
            line.end = content.ends_with(kCr) ? "\r\n" : "\n";
            content.resize(content.size() - (line.end.size() - 1));
        }
        const std::size_t ctrlZ = content.find(kCtrlZ);
        line.text = content.substr(0, ctrlZ);
        if (ctrlZ != std::string::npos) {
            line.tail = content.substr(ctrlZ);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A CR-only file reads as one line. CRs only at the very end, or only before other CRs there,
// change no text and are no reason to touch the file.
bool HasCrOnlyEnds(const std::string& text) {
    if (text.find(kLf) != std::string::npos) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == kCr && text[i + 1] != kCr) {
            return true;
        }
    }
    return false;
}

// 0, or the level, 1 to 3, whose marker the line is.
int MarkerLevel(const std::string& line) {
    if (line.size() == kMarkerSign.size() + 1 && line.starts_with(kMarkerSign)) {
        const char digit = line.back();
        if (digit >= '1' && digit <= '0' + kLevels) {
            return digit - '0';
        }
    }
    return 0;
}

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

// An operand text with what the program's number conversion would stumble on taken out: every
// blank behind the number, and tabs and non-breaking spaces before it, where only blanks may stand.
struct TTrimmed {
    std::string text;
    std::vector<std::string> leading;  // names of what went before the number
    std::vector<std::string> trailing; // and behind it
};

TTrimmed TrimOperand(const std::string& operand) {
    std::vector<std::string> blanks; // the operand cut into blanks and other characters
    std::vector<bool> isBlank;
    for (std::size_t i = 0, length = 0; i < operand.size(); i += length) {
        const bool blank = IsBlankAt(operand, i, length);
        if (!blank) {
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
    const std::size_t last =
        isBlank.size() - 1 -
        static_cast<std::size_t>(std::find(isBlank.rbegin(), isBlank.rend(), false) -
                                 isBlank.rbegin());
    TTrimmed trimmed;
    for (std::size_t i = 0; i < blanks.size(); ++i) {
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

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

// Walks the lines once, top to bottom, keeping the sections as the program's reader finds them:
// each level's first marker opens a section that runs to the first empty line, and a marker met
// inside a section's run belongs to the innermost one.
class TLineFixer {
public:
    explicit TLineFixer(std::vector<TFix>& fixes) : fixes(fixes) {}

    std::vector<TLine> Run(std::vector<TLine> lines) {
        for (TLine& line : lines) {
            Take(std::move(line));
        }
        return std::move(out);
    }

private:
    void Take(TLine line) {
        const int level = MarkerLevel(line.ProgramText());
        if (level != 0 && inRun && previousIsQuestion) {
            TLine empty;
            empty.end = out.back().end;
            empty.number = number;
            fixes.push_back({number, "вставлена пустая строка перед меткой " +
                                         Quoted(line.ProgramText()) +
                                         ": без неё программа читала метку как ещё один вопрос "
                                         "раздела выше"});
            out.push_back(std::move(empty));
            ++number;
            inRun = false;
        }
        std::vector<const TSubstitution*> used;
        const bool question = inRun && level == 0 && !line.ProgramText().empty();
        if (question && line.Editable()) {
            const std::size_t equals = line.text.find('=');
            std::string expression = line.text.substr(0, equals);
            Substitute(expression, true, used);
            line.text.replace(0, equals, expression);
        }
        Substitute(line.text, false, used);
        Substitute(line.tail, false, used);
        for (const TSubstitution* substitution : used) {
            fixes.push_back({number, "вместо " + Quoted(substitution->from) + " (" +
                                         std::string(substitution->name) + ") теперь " +
                                         Quoted(substitution->to)});
        }
        Follow(line, level, question);
        if (question && line.Editable() && !sign.empty()) {
            FixBlanks(line.text);
        }
        line.number = number;
        number += line.Count();
        if (line.Count() > 1) {
            inRun = false;
        }
        out.push_back(std::move(line));
    }

    // Where the line stands among the sections, as the program reads it.
    void Follow(const TLine& line, int level, bool question) {
        const std::string read = line.ProgramText();
        if (inRun && firstQuestion) {
            sign = DetectSign(read);
            firstQuestion = false;
        }
        if (read.empty()) {
            inRun = false;
        } else if (level != 0 && !found[level - 1]) {
            found[level - 1] = true;
            inRun = true;
            firstQuestion = true;
            sign.clear();
        }
        previousIsQuestion = question;
    }

    void Substitute(std::string& text, bool all, std::vector<const TSubstitution*>& used) {
        for (const TSubstitution& substitution : kSubstitutions) {
            if (substitution.storable && !all) {
                continue;
            }
            bool replaced = false;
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
        const std::size_t at = text.find(sign);
        const std::size_t equals = text.find('=');
        if (at == std::string::npos || equals == std::string::npos || equals < at) {
            return;
        }
        const TTrimmed first = TrimOperand(text.substr(0, at));
        const TTrimmed second = TrimOperand(text.substr(at + 1, equals - at - 1));
        text = first.text + sign + second.text + text.substr(equals);
        const std::string signName = "знаком " + Quoted(sign);
        const std::pair<const std::vector<std::string>*, std::string> places[] = {
            {&first.leading, "перед первым числом"},
            {&first.trailing, "перед " + signName},
            {&second.leading, "после знака " + Quoted(sign)},
            {&second.trailing, "перед «=»"},
        };
        for (const auto& [names, place] : places) {
            if (!names->empty()) {
                fixes.push_back({number, place + " убрано лишнее: " + Joined(*names)});
            }
        }
    }

    std::vector<TFix>& fixes;
    std::vector<TLine> out;
    int number = 1;
    bool found[kLevels] = {false, false, false};
    bool inRun = false;
    bool firstQuestion = false;
    bool previousIsQuestion = false;
    std::string sign;
};

std::string Joined(const std::vector<TLine>& lines) {
    std::string text;
    for (const TLine& line : lines) {
        text += line.text + line.tail + line.end;
    }
    return text;
}

// The program's line number of each byte offset, asked for in ascending order.
class TLineFinder {
public:
    explicit TLineFinder(const std::vector<TLine>& lines) : lines(lines) {}

    int LineAt(std::size_t offset) {
        while (next < lines.size() && offset >= end) {
            end += lines[next].text.size() + lines[next].tail.size() + lines[next].end.size();
            ++next;
        }
        return next == 0 ? 0 : lines[next - 1].number;
    }

private:
    const std::vector<TLine>& lines;
    std::size_t next = 0;
    std::size_t end = 0;
};

} // namespace

TTaskFileFix FixTaskFile(std::string_view bytes) {
    TTaskFileFix result;
    result.bytes = bytes;
    std::vector<TFix> fileFixes;
    std::string text;
    const bool marked = bytes.starts_with(kByteOrderMark);
    const std::string_view body = marked ? bytes.substr(kByteOrderMark.size()) : bytes;
    if (marked || (!TCp1251::IsAscii(body) && TCp1251::IsUtf8(body))) {
        if (!TCp1251::IsUtf8(body)) {
            result.unfixed.push_back(
                {0, "файл начинается с метки порядка байтов UTF-8, но дальше в нём не UTF-8, и "
                    "неясно, как его перекодировать: сохраните его в CP1251"});
            return result;
        }
        text = body;
        fileFixes.push_back({0, std::string("файл был сохранён в UTF-8") +
                                    (marked ? " с меткой порядка байтов" : "") +
                                    ", а программа читает CP1251: перекодирован в CP1251"});
    } else {
        text = TCp1251().Decode(bytes);
    }
    if (HasCrOnlyEnds(text)) {
        std::string ended;
        for (char c : text) {
            ended += c;
            if (c == kCr) {
                ended += kLf;
            }
        }
        text = std::move(ended);
        fileFixes.push_back({0, "строки кончались одним CR, без LF, и программа читала весь файл "
                                "как одну строку: концы строк заменены на CR LF"});
    }
    std::vector<TFix> lineFixes;
    const std::vector<TLine> lines = TLineFixer(lineFixes).Run(SplitLines(text));
    if (fileFixes.empty() && lineFixes.empty()) {
        return result;
    }
    std::vector<TUnencodable> unencodable;
    std::string encoded = TCp1251().Encode(Joined(lines), unencodable);
    TLineFinder finder(lines);
    for (const TUnencodable& character : unencodable) {
        if (result.unfixed.size() == kMostNamed) {
            result.unfixed.push_back(
                {0, "и ещё таких знаков: " + std::to_string(unencodable.size() - kMostNamed)});
            break;
        }
        result.unfixed.push_back(
            {finder.LineAt(character.offset),
             CannotHold(character.character) + "; пока он в файле, файл не перекодирован"});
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
