#pragma once
#include "CheckSink.h"
#include "PictureCheck.h"
#include "QuickQuestion.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The number written after the first "=" of a question, blanks after it allowed; nullopt for
// none or for a text that is no number.
std::optional<std::int32_t> WrittenResult(std::string_view line);

// The warning for a second marker of a level, at whatever line it stands.
std::string LaterMarkerText(const std::string& marker, int markerLine);

// Checks the questions of one level's section as Start and Ok meet them, one line at a time: each
// operand as the engine converts it, each result as the engine judges it, and each question's
// picture. Findings go out in line order as soon as they are certain.
class TSectionCheck {
public:
    // picture: the picture the finding is about, "ris/3.jpg"; empty for none. column: of the
    // character it is about, in characters from 1; 0 for the line.
    using TEmit = std::function<void(TSeverity severity, int line, std::string text,
                                     std::string picture, int column)>;
    // Picture paths as the teacher reads them.
    using TShown = std::function<std::string(const std::string& picture)>;

    // The level and the menu whose section this is, as the report names them.
    struct TPlace {
        char digit = '1';
        int markerLine = 0;
        std::string caption;       // "Вычитание"
        std::string operationSign; // the sign of the menu's operation, "-"
    };

    TSectionCheck(TPlace place, TPictureCheck& pictures, TShown shown, TEmit emit);

    // number: the question's line in the file; questions come one after another. cut: the
    // reader held only the first lineLimit bytes of it.
    void Question(int number, const std::string& line, bool cut = false,
                  std::size_t lineLimit = 0) {
        if (!QuietQuestion(number, line, cut)) {
            QuestionOfAnyKind(number, line, cut, lineLimit);
        }
    }
    // Question for the plain question whose result leaves nothing to say, read from its bytes
    // in the file as ReadQuickQuestion reads them, undecoded; false, with nothing done, for any
    // other line, which must come to Question.
    bool QuietQuestion(int number, std::string_view bytes, bool cut) {
        // Past the opening nearly every question of a long level is such a one; it begins with a
        // digit, so it is not the marker again either.
        if (quickSign == 0 || cut || !QuietQuickQuestion(bytes)) {
            return false;
        }
        ++questions;
        CheckLaterPicture(number);
        return true;
    }
    // atEndOfFile: the file ended the section, not an empty line.
    void End(bool atEndOfFile);

private:
    bool QuietQuickQuestion(std::string_view line) const;
    void QuestionOfAnyKind(int number, const std::string& line, bool cut, std::size_t lineLimit);
    void Add(TSeverity severity, int line, std::string text, std::string picture = {},
             int column = 0);
    // The first two questions, and a line that may be the marker again: what the section's
    // opening tells.
    void CheckOpening(int number, const std::string& line);
    void ReportCutLine(int number, std::size_t lineLimit);
    void CheckFirstQuestion(int number, const std::string& line);
    void CheckOperands(int number, const std::string& line);
    // The operands cut as the engine cuts them, for a line that is no plain "12+3=15".
    void CheckOperandTexts(int number, const std::string& line);
    void CheckResult(int number, const std::string& line, std::int32_t first, std::int32_t second);
    void ReportOperandBoards(int number, std::int32_t first, std::int32_t second);
    void CheckPicture(int number);
    // From the third question on, each shows a picture of its own.
    void CheckLaterPicture(int number);
    void ReportFirstPicture();
    // question: within the section, from 1; line: its line in the file.
    void ReportPicture(int question, int line);
    // atEnd: at the end of the section, where a run up to its last question tells that the level
    // is longer than its pictures.
    void ReportMissingRun(bool atEnd = false);

    std::string marker;
    int markerLine;
    std::string caption;
    std::string operationSign;
    bool signAssumed = false; // the first question has none: the rest is cut at the menu's sign
    bool skipFirst = false;
    TPictureCheck& pictures;
    TShown shown;
    TEmit emit;
    int questions = 0;
    std::string sign;
    bool checkLines = true;
    // The section's sign once the opening is read, when its lines are checked and the quick
    // reading can take them; 0 until then and for any other section.
    char quickSign = 0;
    int firstLine = 0; // of the first question, whose picture the second one shares
    bool firstPicturePending = false;
    // Questions one after another whose pictures are missing, said in one finding.
    int missingFrom = 0; // question numbers within the section; 0: none
    int missingTo = 0;
};

inline bool TSectionCheck::QuietQuickQuestion(std::string_view line) const {
    const std::optional<TQuickQuestion> quick = ReadQuickQuestion(line, quickSign);
    return quick && QuietResult(quickSign, *quick);
}

inline void TSectionCheck::CheckLaterPicture(int number) {
    const std::int32_t picture = questions - 1;
    if (pictures.NoneFrom(picture) ||
        (pictures.IsMissing(picture) && !pictures.HasSameNumber(picture))) {
        if (missingFrom == 0) {
            missingFrom = questions;
        }
        missingTo = questions;
        return;
    }
    ReportPicture(questions, number);
}
