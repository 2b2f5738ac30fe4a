#include "Reasons.h"

#include "Quoting.h"
#include "quiz/Parsing.h"

#include <algorithm>

namespace {

bool StartsWithMarkerSign(const std::string& line) { return line.starts_with("№"); }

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
    return i < text.size() && text.find_first_of("+-*:", i) != std::string::npos;
}

std::string WhyEmptyFirst(const TCut& cut) {
    if (cut.line.find(cut.sign) == std::string::npos) {
        return "в строке нет знака " + Quoted(cut.sign);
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

std::string WhyNotANumber(const TCut& cut, const std::string& text, bool firstText) {
    if (StartsWithMarkerSign(cut.line)) {
        return "метка уровня стоит сразу за последним вопросом и читается как ещё один вопрос: "
               "перед ней нужна пустая строка";
    }
    const std::string lineSign = DetectSign(cut.line);
    if (cut.firstQuestion && SignsIn(cut.line) > 1) {
        return "в строке несколько знаков, и знаком раздела стал " + Quoted(cut.sign) +
               ": из «+», «-», «*», «:» берётся последний в этом порядке, что есть в строке";
    }
    if (!cut.firstQuestion && !lineSign.empty() && lineSign != cut.sign) {
        return "все строки раздела режутся по знаку " + Quoted(cut.sign) +
               " его первого вопроса (строка " + std::to_string(cut.signLine) +
               "), а в этой строке знак " + Quoted(lineSign);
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
    if (IsDecimal(text)) {
        return "число вне пределов от -2147483648 до 2147483647";
    }
    if (HasSecondSign(text)) {
        return "в строке больше одного знака, и она режется по первому " + Quoted(cut.sign);
    }
    return "это не целое число";
}
