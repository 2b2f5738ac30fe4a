/*
 * Judges the questions of one section line by line and emits each finding with its severity, line,
 * picture and column. Plain lines are settled by the quick reading; the others pass through
 * QuestionOfAnyKind, which looks at the opening, then the operands and result, then the picture.
 * Two kinds of finding wait in the object's state: the first question's picture, until it is known
 * whether a second question shares it, and a run of missing pictures, until something ends it. Add
 * releases what waits before it emits, which keeps the findings in line order. End must follow the
 * last question, to release the rest and to report an empty section.
 */
#include "SectionCheck.h"

#include "Counting.h"
#include "PictureCheck.h"
#include "QuestionPicture.h"
#include "Quoting.h"
#include "Reasons.h"
#include "quiz/Boards.h"
#include "quiz/Errors.h"
#include "quiz/Parsing.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

const std::string kMarkerSign = "№";

// The engine's own message for a text it refuses; nullopt for a number.
std::optional<std::string> ConversionMessage(std::string_view text) {
    if (ToInteger(text)) {
        return std::nullopt;
    }
    // Only the exception carries the engine's wording, so a refused text is parsed a second time
    // to provoke it.
    try {
        ParseInteger(text);
    } catch (const TConversionError& error) {
        return error.what();
    }
    return std::nullopt;
}

// The result as arithmetic has it, which the program's 32 bits may not hold.
std::int64_t TrueResult(char sign, std::int64_t first, std::int64_t second) {
    switch (sign) {
    case '+':
        return first + second;
    case '-':
        return first - second;
    case '*':
        return first * second;
    default:
        return first / second;
    }
}

// The column, in characters from 1, of the byte `at` of `text`, a part of the line.
int ColumnIn(const std::string& line, std::string_view text, std::size_t at) {
    // text must be a view into line's own bytes, since its offset comes from subtracting the two
    // pointers.
    const std::size_t end = static_cast<std::size_t>(text.data() - line.data()) + at;
    int column = 0;
    for (std::size_t k = 0; k <= end && k < line.size(); ++k) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. In "№5" the
        // digit is byte 3, after the three bytes of "№", and its column is 2.
        column += (static_cast<unsigned char>(line[k]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return column;
}

} // namespace

std::optional<std::int32_t> WrittenResult(std::string_view line) {
    // With no "=" the text is the whole line, as npos + 1 is 0.
    const std::size_t from = line.find('=') + 1;
    std::size_t end = line.size();
    // For "3+4=7 " from is 4 and end drops from 6 to 5, which leaves "7". The bound on from keeps
    // the length below from going negative when only blanks follow.
    while (end > from && (line[end - 1] == ' ' || line[end - 1] == '\t')) {
        --end;
    }
    if (end <= from) {
        return std::nullopt;
    }
    return ToInteger(line.substr(from, end - from));
}

std::string LaterMarkerText(const std::string& marker, int markerLine) {
    return "ещё одна метка " + Quoted(marker) + ": программа берёт только первую (строка " +
           std::to_string(markerLine) + "), и вопросы за этой не будут заданы";
}

// pictures is kept by reference, so it must outlive the checker.
TSectionCheck::TSectionCheck(TPlace place, TPictureCheck& pictures, TShown shown, TEmit emit)
    : marker(kMarkerSign + place.digit), markerLine(place.markerLine),
      caption(std::move(place.caption)), operationSign(std::move(place.operationSign)),
      pictures(pictures), shown(std::move(shown)), emit(std::move(emit)) {}

void TSectionCheck::Add(TSeverity severity, int line, std::string text, std::string picture,
                        int column) {
    // Whatever waits for the questions after it is certain once a later line has a finding.
    if (firstPicturePending && questions > 1) {
        ReportFirstPicture();
    }
    // A waiting run lies on earlier lines, so it goes out first. A finding inside a gap therefore
    // splits it: with pictures missing for questions 3 to 6 and a bad operand in question 5, the
    // report has 3–4, the operand, then 5–6.
    ReportMissingRun();
    emit(severity, line, std::move(text), std::move(picture), column);
}

void TSectionCheck::QuestionOfAnyKind(int number, const std::string& line, bool cut,
                                      std::size_t lineLimit) {
    // Counted first, because the steps below read questions as the number of the current one.
    ++questions;
    // Most questions are neither of the first two nor of the marker's length and first byte.
    if (questions <= 2 || (line.size() == marker.size() && line[0] == marker[0])) {
        CheckOpening(number, line);
    }
    // Only the beginning of a cut line is held, so its operands are not judged; its picture still
    // is.
    if (cut) {
        ReportCutLine(number, lineLimit);
    } else if (checkLines && !std::exchange(skipFirst, false)) {
        CheckOperands(number, line);
    }
    CheckPicture(number);
    // The opening decides for good whether and by which sign the lines are checked.
    if (questions >= 2 && checkLines && sign.size() == 1) {
        quickSign = sign[0];
    }
}

void TSectionCheck::CheckOpening(int number, const std::string& line) {
    // A second question settles that the picture is shared. Its finding belongs to the first line,
    // so it goes out before anything about this one.
    if (questions == 2 && firstPicturePending) {
        ReportFirstPicture();
    }
    // A first question equal to the marker gets this warning and then the error from
    // CheckFirstQuestion as well.
    if (line == marker) {
        Add(TSeverity::Warning, number, LaterMarkerText(marker, markerLine));
    }
    if (questions == 1) {
        CheckFirstQuestion(number, line);
    }
}

void TSectionCheck::ReportCutLine(int number, std::size_t lineLimit) {
    constexpr std::size_t kMiB = 1024 * 1024;
    Add(TSeverity::Error, number,
        QuotedMessage(TLineTooLongError(lineLimit).what()) + " — строка длиннее " +
            (lineLimit % kMiB == 0 ? std::to_string(lineLimit / kMiB) + " МиБ"
                                   : std::to_string(lineLimit) + " байт") +
            ": программа прочтёт только её начало и вместо вопроса покажет эту ошибку");
}

void TSectionCheck::CheckFirstQuestion(int number, const std::string& line) {
    firstLine = number;
    sign = DetectSign(line);
    // Tested before the sign, so a marker line is not reported for lacking one.
    if (line.starts_with(kMarkerSign)) {
        Add(TSeverity::Error, number,
            "в разделе нет вопросов: сразу за меткой стоит " + QuotedLine(line) +
                ", и программа прочтёт её как первый вопрос");
        // Turns off the operand checks for the whole section, while its pictures are still
        // checked.
        checkLines = false;
    } else if (sign.empty()) {
        const std::string advice = SignAdvice(line);
        Add(TSeverity::Error, number,
            "в первом вопросе " + QuotedLine(line) + " нет знака «+», «-», «*» или «:»: " +
                (advice.empty() ? "напишите знак " + Quoted(operationSign) : advice) +
                "; пока его нет, программа режет весь раздел по знаку, оставшемуся от прошлого "
                "запуска; остальные строки раздела проверены по знаку " +
                Quoted(operationSign));
        // The rest of the section is checked as it will be read once the sign is written.
        sign = operationSign;
        signAssumed = true;
        // This line's fault is told just above; checking its operands would report it again.
        skipFirst = true;
    } else if (sign != operationSign) {
        // Only a warning, and sign keeps the one found, so the later lines are judged by the
        // section's own operation and not by the menu's.
        Add(TSeverity::Warning, number,
            "знак раздела " + Quoted(sign) + ", а этот файл — для меню " + Quoted(caption) +
                " со знаком " + Quoted(operationSign) +
                ": там ребёнок будет решать примеры на другое действие");
    }
}

void TSectionCheck::End(bool atEndOfFile) {
    // Still pending only when the section had a single question, so the picture is reported as not
    // shared.
    if (firstPicturePending) {
        ReportFirstPicture();
    }
    ReportMissingRun(true);
    if (questions > 0) {
        return;
    }
    // No question has set sign here. The message comes from cutting an empty line and converting
    // its first operand, as for a question.
    const std::string message = ConversionMessage(OperandTexts("", sign).first).value_or("");
    emit(TSeverity::Error, markerLine,
         std::string("в разделе нет вопросов: ") +
             (atEndOfFile ? "метка — последняя строка файла" : "сразу за меткой пустая строка") +
             "; после «Старт» ребёнок увидит " + Quoted(message),
         "", 0);
}

inline void TSectionCheck::CheckOperands(int number, const std::string& line) {
    // The quick reading takes a single char as the sign; a longer sign, or a line it cannot read,
    // goes on to CheckOperandTexts.
    if (sign.size() == 1) {
        if (const std::optional<TQuickQuestion> quick = ReadQuickQuestion(line, sign[0])) {
            // When the result is not quiet, CheckResult works out what there is to say about it.
            if (!QuietResult(sign[0], *quick)) {
                CheckResult(number, line, quick->first, quick->second);
            }
            return;
        }
    }
    CheckOperandTexts(number, line);
}

void TSectionCheck::CheckOperandTexts(int number, const std::string& line) {
    const auto [firstText, secondText] = OperandViews(line, sign);
    const std::string_view texts[2] = {firstText, secondText};
    std::int32_t operands[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (const std::optional<std::int32_t> value = ToInteger(texts[i])) {
            operands[i] = *value;
            continue;
        }
        // With an assumed sign the line number passed is 0, since no line of the section supplied
        // it; otherwise it is that of the first question, right after the marker.
        const TCut cut{line, sign, signAssumed ? 0 : markerLine + 1, number == markerLine + 1};
        // Stays npos when no single character is to blame, which becomes column 0, the whole line.
        std::size_t named = std::string::npos;
        std::string why = WhyNotANumber(cut, std::string(texts[i]), i == 0, &named);
        Add(TSeverity::Error, number,
            QuotedMessage(ConversionMessage(texts[i]).value_or("")) + " — " + std::move(why), {},
            named == std::string::npos ? 0 : ColumnIn(line, texts[i], named));
        // One finding a line is enough: without both operands there is no result to judge, so a
        // bad second operand is not mentioned after a bad first one.
        return;
    }
    CheckResult(number, line, operands[0], operands[1]);
}

void TSectionCheck::CheckResult(int number, const std::string& line, std::int32_t first,
                                std::int32_t second) {
    std::optional<std::int32_t> expected;
    // ExpectedResult throws for a division that has no 32-bit result; the catch tells the two
    // cases apart by whether the divisor is 0.
    try {
        expected = ExpectedResult(sign, first, second);
    } catch (const TArithmeticError& error) {
        Add(TSeverity::Error, number,
            Quoted(error.what()) + " — " +
                (second == 0 ? "делитель 0" : "частное -2147483648 : -1 не помещается в 32 бита") +
                ": после Ok вопрос не сменится, и каждое следующее Ok покажет эту ошибку снова");
        return;
    }
    if (!expected) {
        return;
    }
    // Only the four one-character signs have a result.
    const char op = sign[0];
    const std::int64_t exact = TrueResult(op, first, second);
    // A lambda, so the text is built only when a finding needs it.
    const auto result = [&] { return std::to_string(*expected); };
    // For 100000*100000 exact is 10000000000, which no 32-bit value can equal.
    if (exact != *expected) {
        Add(TSeverity::Error, number,
            "ответ " + std::to_string(exact) +
                " не помещается в 32 бита, и программа будет ждать ответ " + result());
        // The checks below would only comment on the overflowed number.
        return;
    }
    // An error, since 3-5 asks for -2 tiles; a result above the board's size is a warning, because
    // tiles can be pressed again.
    if (*expected < 0) {
        Add(TSeverity::Error, number,
            "ответ " + result() +
                " меньше нуля: столько плиток не нажать, и ответ всегда будет засчитан неверным");
    } else if (*expected > kAnswerCells) {
        Add(TSeverity::Warning, number,
            "ответ " + result() +
                " больше 24: плиток 24, и ребёнку придётся нажимать некоторые "
                "плитки повторно");
    }
    // 7:2 leaves 1 and the expected answer is 3. The divisions that % cannot take have already
    // returned through the catch.
    if (op == ':' && first % second != 0) {
        Add(TSeverity::Warning, number,
            Quoted(std::to_string(first) + ":" + std::to_string(second)) +
                " делится с остатком: программа ждёт целую часть, " + result() +
                ", а остаток отбрасывает");
    }
    // Both fit their boards nearly always, which one test tells.
    if (first < 0 || first > kOperandCells || second < 0 || second > kOperandCells) {
        ReportOperandBoards(number, first, second);
    }
    // "3+4=8" is reported as 8 against 7; a missing or unreadable number after "=" is passed over.
    if (const std::optional<std::int32_t> written = WrittenResult(line);
        written && *written != *expected) {
        Add(TSeverity::Warning, number,
            "после «=» записано " + std::to_string(*written) + ", а программа ждёт ответ " +
                result());
    }
}

void TSectionCheck::ReportOperandBoards(int number, std::int32_t first, std::int32_t second) {
    // Each operand is judged by itself, so 15 and -1 in one question give two warnings.
    const std::pair<const char*, std::int32_t> operands[] = {{"первое", first}, {"второе", second}};
    for (const auto& [which, value] : operands) {
        if (value > kOperandCells) {
            Add(TSeverity::Warning, number,
                std::string(which) + " число " + std::to_string(value) +
                    " больше 12: на доске поместятся только 12 картинок");
        } else if (value < 0) {
            Add(TSeverity::Warning, number,
                std::string(which) + " число " + std::to_string(value) +
                    " меньше нуля: его доска останется пустой");
        }
    }
}

void TSectionCheck::CheckPicture(int number) {
    // The second question shows the first one's picture again; the first one's finding waits
    // until it is known whether there is a second.
    if (questions == 1) {
        firstPicturePending = true;
        return;
    }
    // Shares the first picture, which CheckOpening has already reported on.
    if (questions == 2) {
        return;
    }
    CheckLaterPicture(number);
}

void TSectionCheck::ReportFirstPicture() {
    // Cleared before reporting, so the finding goes out once.
    firstPicturePending = false;
    ReportPicture(1, firstLine);
}

void TSectionCheck::ReportPicture(int question, int line) {
    const std::string picture = PictureOfQuestion(question);
    // By now questions tells whether a second question shares the first picture, which is why this
    // report had to wait.
    for (TPictureFinding& finding :
         QuestionPictureFindings(pictures, question, question == 1 && questions > 1, shown)) {
        // The first question's finding is itself what Add would flush first.
        if (question == 1) {
            emit(finding.severity, line, std::move(finding.text), picture, 0);
        } else {
            Add(finding.severity, line, std::move(finding.text), picture);
        }
    }
}

void TSectionCheck::ReportMissingRun(bool atEnd) {
    if (missingFrom == 0) {
        return;
    }
    // Reset before emitting, so the next missing picture starts a new run.
    const int from = std::exchange(missingFrom, 0);
    const int lineFrom = firstLine + from - 1;
    // The run goes to the level's last question and no picture of a later number is there.
    std::string longer;
    // From the third question on, question n shows picture n - 1. If a run starts at question 5,
    // picture 4 is the first one missing and 3.jpg is named as the last.
    if (atEnd && missingTo == questions && pictures.NoneFrom(from - 1)) {
        longer = "уровень длиннее своих картинок: в нём " + QuestionCount(questions) +
                 ", а картинки кончаются на " + std::to_string(from - 2) + ".jpg; ";
    }
    if (from == missingTo) {
        emit(TSeverity::Error, lineFrom,
             longer + "нет картинки " + shown(PictureOfQuestion(from)) +
                 ": вместо этого вопроса ребёнок увидит " + Quoted(kPictureMissing),
             PictureOfQuestion(from), 0);
        return;
    }
    emit(TSeverity::Error, lineFrom,
         longer + "нет картинок " + shown(PictureOfQuestion(from)) + "–" +
             std::to_string(missingTo - 1) + ".jpg: вместо вопросов в строках " +
             std::to_string(lineFrom) + "–" + std::to_string(firstLine + missingTo - 1) +
             " ребёнок увидит " + Quoted(kPictureMissing),
         PictureOfQuestion(from), 0);
}
