/*
 * Runs one user event at a time on the quiz and holds the outcome against a prediction made
 * independently of it. A typical event copies the state, runs the quiz operation through Guarded,
 * then compares the new state, the panels and the recorded picture loads with the functions in
 * namespace reference. Start also rebuilds the reader's position as a list of decoded lines, and
 * each later Answer takes its next line from that list. The load checks count from the first
 * recorded load, so the view's record must hold the current event's loads alone.
 */
#include "RecordedRun.h"

#include "ChangingFolder.h"
#include "Reference.h"
#include "Require.h"
#include "RunReference.h"
#include "picture/Picture.h"
#include "quiz/Errors.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

enum class TError { None, Conversion, Arithmetic, TaskFile, Picture };

// Stands outside the unnamed namespace because TRecordedRun::CheckQuestion, a member function,
// names it in its signature.
struct TOutcome {
    TError error = TError::None;
    std::string message;
};

namespace {

// The error_code overload does not throw, so a path that cannot be examined counts as no file. A
// folder in the file's place gives false too, while an empty file gives true.
bool IsFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// Gives nullopt when the file cannot be opened or a read fails, and an empty string for an empty
// file. Start needs the two apart: the first must raise a task file error, the second must end in
// a missing level.
std::optional<std::string> ReadBytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, got);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it has to
    // be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? std::nullopt : std::optional<std::string>(bytes);
}

// Only a TPictureError means false; any other exception passes through and ends the run.
bool PictureLoads(const std::string& path) {
    try {
        TPicture::Load(path);
        return true;
    } catch (const TPictureError&) {
        return false;
    }
}

using TLoads = std::vector<std::pair<int, std::string>>;

// The loads a fill of these cells makes: every cell, or only the first when the picture fails.
struct TFill {
    TLoads loads;
    // Stays false when there are no cells, even for a damaged picture, since nothing is then
    // loaded.
    bool fails = false;
};

TFill Fill(const std::string& path, const std::vector<int>& cells) {
    TFill fill;
    const bool loads = PictureLoads(path);
    for (const int cell : cells) {
        // The load is noted before its failure is looked at, because the view records the failing
        // attempt too: cells 3, 4, 5 with a damaged picture give the single load of cell 3.
        fill.loads.emplace_back(cell, path);
        if (!loads) {
            fill.fails = true;
            break;
        }
    }
    return fill;
}

// As the work window's guard: every error a quiz operation may raise is caught and its message
// kept; anything else escapes and ends the fuzz run as a finding.
template <class F> TOutcome Guarded(F&& operation) {
    TOutcome outcome;
    try {
        operation();
    } catch (const TConversionError& error) {
        outcome = {TError::Conversion, error.Message()};
    } catch (const TArithmeticError& error) {
        outcome = {TError::Arithmetic, error.Message()};
    } catch (const TTaskFileError& error) {
        outcome = {TError::TaskFile, error.Message()};
    } catch (const TPictureError& error) {
        outcome = {TError::Picture, error.what()};
    }
    // Checked for every kind of outcome; with no error the message is empty.
    Require(reference::IsValidUtf8(outcome.message), "an error message that is no UTF-8");
    switch (outcome.error) {
    case TError::None:
        break;
    case TError::Conversion:
        // The whole text is checked where the operand text is known.
        Require(!outcome.message.empty() && outcome.message[0] == '\'', "conversion error message");
        break;
    case TError::Arithmetic:
        Require(outcome.message == "Division by zero" || outcome.message == "Integer overflow",
                "arithmetic error message");
        break;
    case TError::TaskFile:
        Require(!outcome.message.empty(), "a task file error without a message");
        break;
    case TError::Picture:
        // rfind with position 0 matches only at the start of the message, so this is a prefix
        // test.
        Require(outcome.message.rfind("Cannot open file \"", 0) == 0 ||
                    reference::IsDecoderMessage(outcome.message),
                "picture error message");
        break;
    }
    return outcome;
}

} // namespace

// Holds after any event, whatever it was, so it relies on nothing but the state, the panels and
// whether Start has run.
void TRecordedRun::CheckAlways() const {
    const TQuizState& s = quiz.State();
    Require(s.AnsweredCount >= 0 && s.TapCount >= 0 && s.RightCount >= 0 && s.WrongCount >= 0,
            "a negative count");
    // The sum may be smaller: an answer is counted before it is judged, and a damaged placeholder
    // or an arithmetic error stops it in between. Three answers with one such stop give 2
    // judgements.
    Require(s.RightCount + s.WrongCount <= s.AnsweredCount, "more judgements than answers");
    // Compares characters, not bytes: a level of "№" is one character but three bytes in UTF-8.
    Require(s.LevelDigit.empty() || reference::Character(s.LevelDigit, 0) == s.LevelDigit,
            "LevelDigit holds more than one character");
    // Before the first Start the two panels need not show any counts.
    if (started) {
        Require(view.Panel(TPanel::Panel7) == "Верно " + std::to_string(s.RightCount),
                "Panel7 does not show the right count");
        Require(view.Panel(TPanel::Panel8) == "Неверно " + std::to_string(s.WrongCount),
                "Panel8 does not show the wrong count");
    }
}

void TRecordedRun::SelectOperation(const std::string& caption) {
    // A copy, because the reference needs the file name from before the call to tell what the
    // caption should leave in place.
    const TQuizState before = quiz.State();
    const TOutcome outcome = Guarded([&] { quiz.SelectOperation(caption); });
    Require(outcome.error == TError::None, "SelectOperation failed");
    Require(view.Panel(TPanel::Panel4) == caption, "Panel4 does not show the operation");
    Require(quiz.State().TaskFileName == reference::TaskFileFor(caption, before.TaskFileName),
            "SelectOperation chose another task file");
    Require(view.Loads().empty(), "SelectOperation loaded a picture");
}

void TRecordedRun::SelectLevel(const std::string& caption) {
    const TOutcome outcome = Guarded([&] { quiz.SelectLevel(caption); });
    Require(outcome.error == TError::None, "SelectLevel failed");
    Require(view.StartEnabled(), "SelectLevel left Start disabled");
    // "&2 уровень" gives "2", but "1 уровень", without the ampersand, gives the space after the
    // digit.
    Require(quiz.State().LevelDigit == reference::Character(caption, 1),
            "LevelDigit is not the caption's second character");
    Require(view.Loads().empty(), "SelectLevel loaded a picture");
}

// Checks a freshly read question for both Start and Answer, in the order the quiz works: line,
// operands, picture file, boards. The first stage that stops the quiz ends the check.
// missingPicture is a parameter because the two callers expect messages that differ in one capital
// letter.
void TRecordedRun::CheckQuestion(const TQuizState& before, const std::string& line,
                                 const TOutcome& outcome, std::size_t loadsBefore,
                                 const std::string& missingPicture) {
    const TQuizState& s = quiz.State();
    Require(s.CurrentLine == line, "the question read is not the file's next line");
    const reference::TOperands operands = reference::Operands(line, s.SignText);
    // Drops the loads made earlier in the same event. loadsBefore must not exceed the recorded
    // number, or the range is invalid; Start passes 0 and Answer has compared the sizes already.
    const TLoads loads(view.Loads().begin() + static_cast<std::ptrdiff_t>(loadsBefore),
                       view.Loads().end());
    if (!operands.first || !operands.second) {
        const std::string message = reference::ConversionMessage(operands.failedText);
        Require(outcome.error == TError::Conversion && outcome.message == message,
                "an operand text that is no number passed, or failed otherwise");
        // The first operand is stored before the second is converted. "7+x" leaves FirstOperand at
        // 7 and SecondOperand as it was; "x+7" leaves both as they were.
        Require(s.FirstOperand == operands.first.value_or(before.FirstOperand) &&
                    s.SecondOperand == before.SecondOperand,
                "operands after a conversion error");
        Require(loads.empty(), "a board filled for an operand that is no number");
        Require(view.Panel(TPanel::Panel5) == reference::ExpressionText(line),
                "Panel5 after a conversion error");
        return;
    }
    Require(s.FirstOperand == *operands.first && s.SecondOperand == *operands.second,
            "the operands are not the line's");
    // Looking at the file after the event is sound because files change only in events of their
    // own.
    if (!IsFile(s.PictureFileName)) {
        Require(outcome.error == TError::None, "a missing picture raised an error");
        Require(view.Panel(TPanel::Panel5) == missingPicture, "the missing picture's message");
        Require(loads.empty(), "a missing picture was loaded");
        return;
    }
    const TFill fill =
        Fill(s.PictureFileName, reference::OperandCells(*operands.first, *operands.second));
    Require(loads == fill.loads, "the boards were not filled cell by cell as the operands say");
    // Works both ways: a failing fill must raise the picture error, and a complete one must not.
    Require((outcome.error == TError::Picture) == fill.fails, "a fill's error");
    if (!fill.fails) {
        Require(view.Panel(TPanel::Panel5) == reference::ExpressionText(line),
                "Panel5 does not show the expression");
    }
}

void TRecordedRun::Start() {
    if (!view.StartEnabled()) {
        return; // the disabled menu item runs nothing
    }
    const TQuizState before = quiz.State();
    const int reseedsBefore = reseeds;
    const std::string& path = before.TaskFileName;
    const bool exists = IsFile(path);
    // Read before the quiz runs, so that the prediction comes from the same bytes. Together with
    // exists it separates three cases: no file, a file that cannot be read, and a readable one.
    const std::optional<std::string> bytes = exists ? ReadBytes(path) : std::nullopt;

    const TOutcome outcome = Guarded([&] { quiz.Start(); });
    // Set whatever the outcome and ahead of every return below, so CheckAlways compares the count
    // panels from here on.
    started = true;
    const TQuizState& s = quiz.State();
    Require(s.AnsweredCount == 0 && s.TapCount == 0 && s.RightCount == 0 && s.WrongCount == 0,
            "Start did not zero the counts");
    Require(view.Panel(TPanel::Panel1).empty() && view.Panel(TPanel::Panel6).empty(),
            "Start did not clear the mark and the phrase");

    // Start that finds no question disables Ok, or the next Ok would count an answer to nothing.
    if (!exists) {
        Require(outcome.error == TError::None, "a missing task file raised an error");
        Require(view.Panel(TPanel::Panel5) == "Файл не найден!", "the missing task file's message");
        Require(!view.IsOkEnabled(), "Ok enabled without a task file");
        Require(s.SignText == before.SignText && s.PictureFileName == before.PictureFileName &&
                    s.FirstOperand == before.FirstOperand &&
                    s.SecondOperand == before.SecondOperand && s.CurrentLine == before.CurrentLine,
                "a missing task file changed the question");
        Require(reseeds == reseedsBefore + 1, "the generator was not reseeded");
        Require(view.Loads().empty(), "a missing task file loaded pictures");
        return;
    }
    if (!bytes) {
        Require(outcome.error == TError::TaskFile, "an unreadable task file read");
        // With Unknown, later answers are still checked up to their judgement, but not for the
        // line they read.
        reader.state = TReaderModel::TState::Unknown;
        return;
    }
    Require(outcome.error != TError::TaskFile, "a readable task file failed to read");
    // A conversion or picture error leaves the generator alone, whereas a missing file or a
    // missing level still reseeds it.
    Require(reseeds == reseedsBefore + (outcome.error == TError::None ? 1 : 0),
            "the generator's reseeding");

    const auto lines = reference::SplitLines(*bytes);
    const std::string& level = before.LevelDigit;
    // The model follows only a level of one ASCII byte. An empty level or "№", which takes three
    // bytes, makes the position unknown.
    if (level.size() != 1 || static_cast<unsigned char>(level[0]) >= 0x80) {
        reader.state = TReaderModel::TState::Unknown;
        return;
    }
    reader.state = TReaderModel::TState::Known;
    // Later answers are held against these lines, even if the file on disk has changed since this
    // Start.
    reader.lines.clear();
    for (const auto& line : lines) {
        reader.lines.push_back(reference::DecodeCp1251(line.bytes));
    }
    const std::string marker = "№" + level;
    reader.next = 0;
    bool found = false;
    // Only a whole line equal to the marker counts. next ends one past it, or at the number of
    // lines when there is none.
    while (reader.next < reader.lines.size() && !found) {
        found = reader.lines[reader.next++] == marker;
    }
    if (!found) {
        Require(outcome.error == TError::None, "a missing level raised an error");
        Require(view.Panel(TPanel::Panel5) == "Уровень не найден!", "the missing level's message");
        Require(!view.IsOkEnabled(), "Ok enabled without the level's section");
        return;
    }
    Require(view.IsOkEnabled(), "Ok disabled after Start found its section");
    const std::string line =
        reader.next < reader.lines.size() ? reader.lines[reader.next] : std::string();
    // May run past the end, which the comparison with the size allows for: a marker on the last of
    // 3 lines gives an empty question and leaves next at 4.
    ++reader.next;
    const std::string sign = reference::DetectSign(line);
    // A line without a sign keeps the sign of an earlier question.
    Require(s.SignText == (sign.empty() ? before.SignText : sign), "SignText after Start");
    Require(view.Panel(TPanel::Panel2) == s.SignText, "Panel2 does not show the sign");
    Require(s.PictureFileName == "ris/1.jpg", "the first question's picture");
    CheckQuestion(before, line, outcome, 0, "Графический Файл не найден!");
}

void TRecordedRun::TapTile(int cell) {
    const TQuizState before = quiz.State();
    const bool open = view.IsOkEnabled();
    const TOutcome outcome = Guarded([&] { quiz.TapTile(cell); });
    const TQuizState& s = quiz.State();
    if (!open) {
        Require(outcome.error == TError::None && view.Changes() == 0 &&
                    s.TapCount == before.TapCount,
                "a tap while Ok is disabled did something");
        return;
    }
    // The count and the load are required even when the picture then fails, so a tap on a damaged
    // picture still counts.
    Require(s.TapCount == before.TapCount + 1, "a tap was not counted");
    Require(view.Loads() == TLoads{{cell, s.PictureFileName}}, "a tap loads its tile once");
    Require(outcome.error == TError::None || outcome.error == TError::Picture, "a tap's error");
}

// Follows the quiz through its steps: count the answer, blank the boards, compute the result,
// judge, read the next line, show it. A failure at one step must leave the later ones undone,
// which is why each stage returns early.
void TRecordedRun::Answer() {
    if (!view.IsOkEnabled()) {
        return; // the disabled button runs nothing
    }
    const TQuizState before = quiz.State();
    const TOutcome outcome = Guarded([&] { quiz.Answer(); });
    const TQuizState& s = quiz.State();
    Require(s.AnsweredCount == before.AnsweredCount + 1, "Answer did not count the answer");
    const int judged = (s.RightCount + s.WrongCount) - (before.RightCount + before.WrongCount);
    Require(judged == 0 || judged == 1, "Answer judged more than once");

    std::size_t loadsSoFar = 0;
    // Without a placeholder file no blanking is expected and loadsSoFar stays 0.
    if (IsFile(TChangingFolder::kPlaceholder)) {
        std::vector<int> cells;
        for (int cell = 25; cell <= 48; ++cell) {
            cells.push_back(cell);
        }
        // The operands come from before, since the state may already hold the next question's. The
        // order matters: cells 25 to 48 first, then the operand cells.
        for (const int cell : reference::OperandCells(before.FirstOperand, before.SecondOperand)) {
            cells.push_back(cell);
        }
        const TFill blanking = Fill(TChangingFolder::kPlaceholder, cells);
        loadsSoFar = blanking.loads.size();
        // The size test comes first and guards the iterator arithmetic. More loads may follow, as
        // the next question fills its boards in the same event.
        Require(view.Loads().size() >= loadsSoFar &&
                    TLoads(view.Loads().begin(),
                           view.Loads().begin() + static_cast<std::ptrdiff_t>(loadsSoFar)) ==
                        blanking.loads,
                "the blanking does not cover the answered question's cells");
        // A damaged placeholder fails on its first cell, so exactly one load, that of cell 25, is
        // allowed.
        if (blanking.fails) {
            Require(outcome.error == TError::Picture && judged == 0 &&
                        view.Loads().size() == loadsSoFar,
                    "a damaged placeholder did not stop the answer");
            return;
        }
    }

    const reference::TResult result =
        reference::Result(before.SignText, before.FirstOperand, before.SecondOperand);
    if (!result.error.empty()) {
        Require(outcome.error == TError::Arithmetic && outcome.message == result.error,
                "the arithmetic error");
        Require(judged == 0 && s.TapCount == before.TapCount && s.CurrentLine == before.CurrentLine,
                "an arithmetic error changed the question");
        return;
    }
    // Until some Start has found a sign there is no expected result, and every answer is wrong.
    Require(judged == 1, "an answer was not judged");
    // An absent value makes the answer wrong whatever the taps. For 3 + 4, only 7 taps are right.
    const bool right = result.value && *result.value == before.TapCount;
    Require(s.RightCount == before.RightCount + (right ? 1 : 0), "the answer was misjudged");
    Require(s.TapCount == 0, "TapCount after an answer");
    Require(drawn >= 0 && view.Panel(TPanel::Panel6) == reference::Feedback(right, drawn),
            "Panel6 does not show the drawn phrase");

    if (reader.state == TReaderModel::TState::NoFile) {
        Require(outcome.error == TError::TaskFile, "a read without a task file");
        return;
    }
    if (reader.state == TReaderModel::TState::Unknown) {
        return;
    }
    Require(outcome.error != TError::TaskFile, "a task file read failed");
    const std::string line =
        reader.next < reader.lines.size() ? reader.lines[reader.next] : std::string();
    ++reader.next;
    // A blank line within the file ends the run just as the end of the file does.
    if (line.empty()) {
        Require(outcome.error == TError::None, "the end of a run raised an error");
        Require(s.CurrentLine.empty(), "CurrentLine at the end of a run");
        Require(!view.IsOkEnabled(), "Ok enabled after the run ended");
        Require(view.Panel(TPanel::Panel1) == reference::Mark(s.RightCount, s.AnsweredCount),
                "the mark");
        return;
    }
    Require(view.IsOkEnabled(), "Ok disabled while a question is open");
    // Uses the count after this answer: the second question shows ris/1.jpg again, as the first
    // did, and the third shows ris/2.jpg.
    Require(s.PictureFileName == "ris/" + std::to_string(s.AnsweredCount) + ".jpg",
            "the next question's picture");
    CheckQuestion(before, line, outcome, loadsSoFar, "Графический файл не найден!");
}

void TRecordedRun::PickFeedback(bool right) {
    // Called without Guarded, so any exception here ends the run.
    const std::string phrase = quiz.PickFeedback(right);
    Require(drawn >= 0 && phrase == reference::Feedback(right, drawn),
            "PickFeedback is not the drawn phrase");
}
