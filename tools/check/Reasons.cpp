/*
 * Works out why a piece cut from a question line failed to read as a number, and words it for a
 * teacher. WhyNotANumber goes through its tests in a fixed order and returns at the first that
 * fits: faults of the whole line, such as a misplaced marker or a sign other than the section's,
 * then an empty piece, then the characters of the piece itself. It expects a piece that was
 * already refused as a number, as the later tests lean on that.
 */
#include "Reasons.h"

#include "Quoting.h"
#include "quiz/Parsing.h"

#include <algorithm>

namespace {

struct TLookalike {
    const char* text;
    const char* name;
    const char* sign;
};

// What word processors, keyboards and habit put where the program wants "*", ":" or "-".
const TLookalike kSignLookalikes[] = {
    {"x", "латинская буква", "*"}, {"X", "латинская буква", "*"}, {"х", "русская буква", "*"},
    {"Х", "русская буква", "*"},   {"×", "знак умножения", "*"},  {"·", "точка посередине", "*"},
    {"÷", "знак деления", ":"},    {"/", "косая черта", ":"},     {"–", "короткое тире", "-"},
    {"—", "длинное тире", "-"},    {"−", "знак минуса", "-"},
};

// The characters that show as nothing or as a blank, which the program takes for what they are.
std::string InvisibleName(const std::string& text, std::size_t* at) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (text.compare(i, 2, "\u00A0") == 0) {
            *at = i;
            return "неразрывный пробел";
        }
        if (text.compare(i, 2, "\u00AD") == 0) {
            *at = i;
            return "мягкий перенос";
        }
        if (byte < 0x20 || byte == 0x7F) {
            // Quoted shows it by its picture, ␁, as the report shows it in the line.
            *at = i;
            return "управляющий знак " + Quoted(text.substr(i, 1));
        }
    }
    return "";
}

// The first character of the text, whole, for a quote.
std::string FirstCharacter(const std::string& text, std::size_t at) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a Russian letter is taken as its
    // two bytes and not as half a letter.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return text.substr(at, end - at);
}

bool StartsWithMarkerSign(const std::string& line) { return line.starts_with("№"); }

// Leading spaces and one sign are allowed, then digits to the end: "  -12" passes, while "-", "1
// 2" and "12 " do not.
bool IsDecimal(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) {
        return false;
    }
    if (text[i] == '-' || text[i] == '+') {
        ++i;
    }
    return i < text.size() && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                                          [](char c) { return c >= '0' && c <= '9'; });
}

// Counts which signs occur, not how often: "1-2-3" gives 1 and "-1+2" gives 2.
int SignsIn(const std::string& line) {
    int count = 0;
    for (char sign : {'+', '-', '*', ':'}) {
        count += line.find(sign) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Beyond the one sign that may stand directly before the digits.
bool HasSecondSign(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i != std::string::npos && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    // For a text of spaces alone i stays npos, which fails the size test before find_first_of is
    // reached.
    return i < text.size() && text.find_first_of("+-*:", i) != std::string::npos;
}

std::string WhyEmptyFirst(const TCut& cut) {
    if (cut.line.find(cut.sign) == std::string::npos) {
        const std::string advice = SignAdvice(cut.line);
        return "в строке нет знака " + Quoted(cut.sign) + (advice.empty() ? "" : ": " + advice);
    }
    return "строка начинается со знака " + Quoted(cut.sign) + ", перед ним нет числа";
}

std::string WhyEmptySecond(const TCut& cut) {
    const std::size_t equals = cut.line.find('=');
    if (equals == std::string::npos) {
        return "в строке нет «=»";
    }
    if (equals < cut.line.find(cut.sign)) {
        return "«=» стоит раньше знака " + Quoted(cut.sign);
    }
    return "между " + Quoted(cut.sign) + " и «=» нет числа";
}

} // namespace

std::string WhyNotANumber(const TCut& cut, const std::string& text, bool firstText,
                          std::size_t* named) {
    // Stands in when the caller passes no pointer, so the code below can write through named
    // without testing it.
    std::size_t unnamed = std::string::npos;
    if (named == nullptr) {
        named = &unnamed;
    }
    *named = std::string::npos;
    if (StartsWithMarkerSign(cut.line)) {
        return "метка уровня стоит сразу за последним вопросом и читается как ещё один вопрос: "
               "перед ней нужна пустая строка";
    }
    const std::string lineSign = DetectSign(cut.line);
    if (cut.firstQuestion && SignsIn(cut.line) > 1) {
        return "в строке несколько знаков, и знаком раздела стал " + Quoted(cut.sign) +
               ": из «+», «-», «*», «:» берётся последний в этом порядке, что есть в строке";
    }
    // When DetectSign finds nothing this test is skipped, so that a line such as "12x3=" can reach
    // WhyEmptyFirst and its advice about the x.
    if (!cut.firstQuestion && !lineSign.empty() && lineSign != cut.sign) {
        const std::string whose = cut.signLine == 0 ? " этого меню (в первом вопросе знака нет)"
                                                    : " его первого вопроса (строка " +
                                                          std::to_string(cut.signLine) + ")";
        return "все строки раздела режутся по знаку " + Quoted(cut.sign) + whose +
               ", а в этой строке знак " + Quoted(lineSign);
    }
    if (text.empty()) {
        return firstText ? WhyEmptyFirst(cut) : WhyEmptySecond(cut);
    }
    if (text.back() == ' ') {
        return std::string(firstText ? "пробел перед знаком " + Quoted(cut.sign)
                                     : "пробел перед «=»") +
               ": пробелы можно ставить перед числом, но не после него";
    }
    if (text.find('\t') != std::string::npos) {
        return "табуляция: около чисел можно ставить только пробелы, и только перед числом";
    }
    if (const std::string invisible = InvisibleName(text, named); !invisible.empty()) {
        return "в тексте невидимый символ — " + invisible +
               ": удалите его; около чисел можно ставить только обычные пробелы, и только перед "
               "числом";
    }
    // The piece is well formed and was still refused, so its size is the reason left.
    if (IsDecimal(text)) {
        return "число вне пределов от -2147483648 до 2147483647";
    }
    // "1-2-3=" cut at its first "-" leaves "2-3" as the second piece and ends here.
    if (HasSecondSign(text)) {
        return "в строке больше одного знака, и она режется по первому " + Quoted(cut.sign);
    }
    const std::size_t odd = text.find_first_not_of(" +-0123456789");
    *named = odd;
    // Only spaces, signs and digits, yet no number: "1 2" or a lone "+".
    if (odd == std::string::npos) {
        return "это не целое число";
    }
    return "это не целое число: в нём " + Quoted(FirstCharacter(text, odd)) +
           ", а число пишется цифрами";
}

std::string SignAdvice(const std::string& line) {
    const TLookalike* first = nullptr;
    std::size_t at = std::string::npos;
    // The earliest place in the line wins, not the table's order: in "3×4–1" the × at byte 1 beats
    // the – at byte 4. An absent lookalike gives npos, which is never below at.
    for (const TLookalike& lookalike : kSignLookalikes) {
        if (const std::size_t found = line.find(lookalike.text); found < at) {
            at = found;
            first = &lookalike;
        }
    }
    if (!first) {
        return "";
    }
    return "вместо " + Quoted(first->text) + " (" + first->name + ") напишите " +
           Quoted(first->sign);
}
