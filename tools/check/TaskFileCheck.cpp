#include "TaskFileCheck.h"

#include "ByteFacts.h"
#include "PictureCheck.h"
#include "Reasons.h"
#include "quiz/Errors.h"
#include "quiz/Parsing.h"
#include "quiz/Rules.h"
#include "quiz/TaskReader.h"
#include "quiz/Texts.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

namespace {

constexpr int kLargestTappable = 24; // answer tiles
constexpr int kLargestShown = 12;    // cells of an operand board
constexpr std::size_t kLongestQuote = 60;
const std::string kMarkerSign = "№";

void Add(std::vector<TFinding>& findings, TSeverity severity, int line, std::string text) {
    findings.push_back({severity, line, std::move(text)});
}

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

// A line is quoted so that it can be found in the file; a whole file read as one line is not.
std::string QuotedLine(const std::string& line) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        if (starts && ++characters > kLongestQuote) {
            return Quoted(line.substr(0, i) + "…");
        }
    }
    return Quoted(line);
}

std::string ShellWord(const std::string& path) {
    if (path.find_first_not_of(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-") ==
        std::string::npos) {
        return path;
    }
    std::string word = "'";
    for (char c : path) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

std::string WithoutBlanks(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
    return text;
}

std::optional<std::string> ConversionMessage(const std::string& text) {
    try {
        ParseInteger(text);
    } catch (const TConversionError& error) {
        return error.what();
    }
    return std::nullopt;
}

// The result as arithmetic has it, which the program's 32 bits may not hold.
std::int64_t TrueResult(const std::string& sign, std::int64_t first, std::int64_t second) {
    if (sign == "+") {
        return first + second;
    }
    if (sign == "-") {
        return first - second;
    }
    if (sign == "*") {
        return first * second;
    }
    return first / second;
}

std::optional<std::int32_t> WrittenResult(const std::string& line) {
    std::string rest = line.substr(line.find('=') + 1);
    rest.erase(rest.find_last_not_of(" \t") + 1);
    if (rest.empty() || ConversionMessage(rest)) {
        return std::nullopt;
    }
    return ParseInteger(rest);
}

bool LooksLikeQuestion(const std::string& line) {
    return !line.starts_with(kMarkerSign) && !DetectSign(line).empty() &&
           line.find('=') != std::string::npos;
}

} // namespace

TTaskFileCheck::TTaskFileCheck(std::filesystem::path folder, std::filesystem::path shownFolder,
                               std::string taskFile, std::string caption, TPictureCheck& pictures)
    : folder(std::move(folder)), shownFolder(std::move(shownFolder)), taskFile(std::move(taskFile)),
      caption(std::move(caption)), pictures(pictures) {}

std::string TTaskFileCheck::Shown(const std::string& path) const {
    return shownFolder.empty() ? path : (shownFolder / path).string();
}

TFileResult TTaskFileCheck::Run() {
    result = {};
    result.path = Shown(taskFile);
    result.title = Quoted(caption);
    const std::string path = (folder / taskFile).string();
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed)) {
        Add(result.findings, TSeverity::Error, 0,
            "файла нет: в меню " + Quoted(caption) + " после «Старт» ребёнок увидит " +
                Quoted(std::string(kTaskFileMissing)));
        return result;
    }
    try {
        ReadAllLines();
        const TByteFacts bytes = ScanBytes(path);
        CheckBytes(bytes);
        const bool markersUnreadable =
            bytes.utf8MarkerLine != 0 || (!bytes.hasLf && bytes.loneCrLine != 0);
        for (char digit : {'1', '2', '3'}) {
            result.levels.push_back(CheckLevel(digit, markersUnreadable));
        }
        result.read = true;
    } catch (const TTaskFileError& error) {
        result.levels.clear();
        Add(result.findings, TSeverity::Error, 0,
            "файл есть, но не читается: " + Quoted(error.what()) +
                " — эту ошибку ребёнок увидит после «Старт»");
    }
    return result;
}

void TTaskFileCheck::ReadAllLines() {
    lines.clear();
    TTaskReader reader;
    reader.Open((folder / taskFile).string());
    while (!reader.AtEnd()) {
        lines.push_back(reader.NextLine());
    }
}

void TTaskFileCheck::CheckBytes(const TByteFacts& bytes) {
    const std::string file = ShellWord(result.path);
    const std::string saved = ShellWord(result.path + ".new");
    const std::string replace = " > " + saved + " && mv " + saved + " " + file;
    if (bytes.utf8MarkerLine != 0) {
        Add(result.findings, TSeverity::Error, bytes.utf8MarkerLine,
            "файл сохранён в UTF-8: «№» записан байтами E2 84 96, и программа не найдёт в нём "
            "ни одной метки уровня; перекодируйте его в CP1251: iconv -f UTF-8 -t CP1251 " +
                file + replace);
    }
    if (!bytes.hasLf && bytes.loneCrLine != 0) {
        Add(result.findings, TSeverity::Error, 0,
            "строки кончаются одним CR, без LF: программа прочтёт весь файл как одну строку и не "
            "найдёт ни одной метки уровня; замените концы строк: tr '\\r' '\\n' < " +
                file + replace);
    } else if (bytes.loneCrLine != 0) {
        Add(result.findings, TSeverity::Warning, bytes.loneCrLine,
            "CR без LF внутри строки: программа выбросит его и склеит текст по обе стороны в одну "
            "строку");
    }
    if (bytes.ctrlZLine != 0) {
        Add(result.findings, TSeverity::Warning, bytes.ctrlZLine,
            "после символа Ctrl-Z в строке есть текст: программа обрывает строку на Ctrl-Z и "
            "остаток не читает; номера строк дальше — как их считает программа");
    }
}

TLevelResult TTaskFileCheck::CheckLevel(char digit, bool markersUnreadable) {
    TLevelResult level;
    level.digit = digit;
    TTaskReader reader;
    reader.Open((folder / taskFile).string());
    if (!reader.FindSection(digit)) {
        if (!markersUnreadable) {
            ReportMissingMarker(level);
        }
        return level;
    }
    level.found = true;
    const auto marker = std::find(lines.begin(), lines.end(), kMarkerSign + digit);
    level.markerLine = static_cast<int>(marker - lines.begin()) + 1;
    ReportOtherMarkers(level);

    std::vector<int> questionLines;
    int number = level.markerLine;
    bool checkLines = true;
    for (;;) {
        const std::string line = reader.NextLine();
        ++number;
        if (line.empty()) {
            break;
        }
        questionLines.push_back(number);
        if (questionLines.size() == 1) {
            level.sign = DetectSign(line);
            if (line.starts_with(kMarkerSign)) {
                Add(level.findings, TSeverity::Error, number,
                    "в разделе нет вопросов: сразу за меткой стоит " + QuotedLine(line) +
                        ", и программа прочтёт её как первый вопрос");
                checkLines = false;
            } else if (level.sign.empty()) {
                Add(level.findings, TSeverity::Error, number,
                    "в первом вопросе " + QuotedLine(line) +
                        " нет знака «+», «-», «*» или «:»: программа разрежет весь раздел по "
                        "знаку, оставшемуся от прошлого запуска; строки раздела не проверены");
                checkLines = false;
            }
        }
        if (checkLines) {
            CheckQuestion(level, line, number);
        }
    }
    level.questions = static_cast<int>(questionLines.size());
    if (level.questions == 0) {
        ReportEmptySection(level);
    } else {
        ReportQuestionsAfterEnd(level, number);
    }
    CheckPictures(level, questionLines);
    std::stable_sort(level.findings.begin(), level.findings.end(),
                     [](const TFinding& a, const TFinding& b) { return a.line < b.line; });
    return level;
}

void TTaskFileCheck::ReportMissingMarker(TLevelResult& level) const {
    const std::string marker = kMarkerSign + level.digit;
    const std::string missing = "нет метки " + Quoted(marker) + ": ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string squeezed = WithoutBlanks(lines[i]);
        const int line = static_cast<int>(i) + 1;
        if (squeezed == marker) {
            Add(level.findings, TSeverity::Error, line,
                missing + "в строке " + QuotedLine(lines[i]) +
                    " лишние пробелы, а метка — ровно эти два знака");
            return;
        }
        for (const char* lookalike : {"N", "#", "No"}) {
            if (squeezed == lookalike + std::string(1, level.digit)) {
                Add(level.findings, TSeverity::Error, line,
                    missing + "в строке " + QuotedLine(lines[i]) + " вместо «№» стоит " +
                        Quoted(lookalike));
                return;
            }
        }
    }
    Add(level.findings, TSeverity::Error, 0,
        missing + "после «Старт» на уровне " + std::string(1, level.digit) + " ребёнок увидит " +
            Quoted(std::string(kLevelMissing)));
}

void TTaskFileCheck::ReportEmptySection(TLevelResult& level) const {
    const bool lastLine = level.markerLine >= static_cast<int>(lines.size());
    const std::string message = ConversionMessage(OperandTexts("", level.sign).first).value_or("");
    Add(level.findings, TSeverity::Error, level.markerLine,
        std::string("в разделе нет вопросов: ") +
            (lastLine ? "метка — последняя строка файла" : "сразу за меткой пустая строка") +
            "; после «Старт» ребёнок увидит " + Quoted(message));
}

void TTaskFileCheck::ReportOtherMarkers(TLevelResult& level) const {
    const std::string marker = kMarkerSign + level.digit;
    for (std::size_t i = static_cast<std::size_t>(level.markerLine); i < lines.size(); ++i) {
        if (lines[i] == marker) {
            Add(level.findings, TSeverity::Warning, static_cast<int>(i) + 1,
                "ещё одна метка " + Quoted(marker) + ": программа берёт только первую (строка " +
                    std::to_string(level.markerLine) + "), и вопросы за этой не будут заданы");
        }
    }
}

void TTaskFileCheck::ReportQuestionsAfterEnd(TLevelResult& level, int endLine) const {
    std::size_t next = static_cast<std::size_t>(endLine);
    while (next < lines.size() && lines[next].empty()) {
        ++next;
    }
    if (next < lines.size() && LooksLikeQuestion(lines[next])) {
        Add(level.findings, TSeverity::Warning, static_cast<int>(next) + 1,
            "строка " + QuotedLine(lines[next]) +
                " похожа на вопрос, но раздел кончился пустой строкой " + std::to_string(endLine) +
                ": ни она, ни вопросы за ней не будут заданы");
    }
}

void TTaskFileCheck::CheckQuestion(TLevelResult& level, const std::string& line, int number) const {
    const TCut cut{line, level.sign, level.markerLine + 1, number == level.markerLine + 1};
    const auto [firstText, secondText] = OperandTexts(line, level.sign);
    std::int32_t operands[2] = {0, 0};
    const std::string* texts[2] = {&firstText, &secondText};
    for (int i = 0; i < 2; ++i) {
        try {
            operands[i] = ParseInteger(*texts[i]);
        } catch (const TConversionError& error) {
            Add(level.findings, TSeverity::Error, number,
                Quoted(error.what()) + " — " + WhyNotANumber(cut, *texts[i], i == 0));
            return;
        }
    }
    CheckResultValue(level, line, number, operands[0], operands[1]);
}

void TTaskFileCheck::CheckResultValue(TLevelResult& level, const std::string& line, int number,
                                      std::int32_t first, std::int32_t second) const {
    std::optional<std::int32_t> expected;
    try {
        expected = ExpectedResult(level.sign, first, second);
    } catch (const TArithmeticError& error) {
        Add(level.findings, TSeverity::Error, number,
            Quoted(error.what()) + " — " +
                (second == 0 ? "делитель 0" : "частное -2147483648 : -1 не помещается в 32 бита") +
                ": после Ok вопрос не сменится, и каждое следующее Ok покажет эту ошибку снова");
        return;
    }
    if (!expected) {
        return;
    }
    const std::string result = std::to_string(*expected);
    const std::int64_t exact = TrueResult(level.sign, first, second);
    if (exact != *expected) {
        Add(level.findings, TSeverity::Error, number,
            "ответ " + std::to_string(exact) +
                " не помещается в 32 бита, и программа будет ждать ответ " + result);
        return;
    }
    if (*expected < 0) {
        Add(level.findings, TSeverity::Error, number,
            "ответ " + result +
                " меньше нуля: столько плиток не нажать, и ответ всегда будет засчитан неверным");
    } else if (*expected > kLargestTappable) {
        Add(level.findings, TSeverity::Warning, number,
            "ответ " + result +
                " больше 24: плиток 24, и ребёнку придётся нажимать некоторые "
                "плитки повторно");
    }
    const std::pair<const char*, std::int32_t> operands[] = {{"первое", first}, {"второе", second}};
    for (const auto& [which, value] : operands) {
        if (value > kLargestShown) {
            Add(level.findings, TSeverity::Warning, number,
                std::string(which) + " число " + std::to_string(value) +
                    " больше 12: на доске поместятся только 12 картинок");
        } else if (value < 0) {
            Add(level.findings, TSeverity::Warning, number,
                std::string(which) + " число " + std::to_string(value) +
                    " меньше нуля: его доска останется пустой");
        }
    }
    if (const std::optional<std::int32_t> written = WrittenResult(line);
        written && *written != *expected) {
        Add(level.findings, TSeverity::Warning, number,
            "после «=» записано " + std::to_string(*written) + ", а программа ждёт ответ " +
                result);
    }
}

void TTaskFileCheck::CheckPictures(TLevelResult& level, const std::vector<int>& questionLines) {
    const std::size_t count = questionLines.size();
    for (std::size_t n = 1; n <= count; ++n) {
        // The second question shows the first one's picture again.
        if (n == 2) {
            continue;
        }
        const std::string picture = PictureFileFor(static_cast<std::int32_t>(n == 1 ? 0 : n - 1));
        const TPictureCheck::TState& state = pictures.Check(picture);
        const std::string which = n == 1 && count > 1 ? "первом и втором вопросах" : "этом вопросе";
        if (!state.exists) {
            std::string text = "нет картинки " + Shown(picture) + ": вместо ";
            if (n > 1) {
                text += "этого вопроса ребёнок увидит " + Quoted(std::string(kPictureMissing));
            } else if (count > 1) {
                text += "первого вопроса ребёнок увидит " +
                        Quoted(std::string(kFirstPictureMissing)) + ", вместо второго — " +
                        Quoted(std::string(kPictureMissing));
            } else {
                text += "вопроса ребёнок увидит " + Quoted(std::string(kFirstPictureMissing));
            }
            Add(level.findings, TSeverity::Error, questionLines[n - 1], text);
        } else if (!state.error.empty()) {
            Add(level.findings, TSeverity::Error, questionLines[n - 1],
                "картинка " + Shown(picture) + " не открывается: на " + which +
                    " ребёнок увидит ошибку " + Quoted(state.error));
        }
    }
}
