/*
 * Turns the window's events into a quiz run whose progress lives in one shared state. The
 * operation and level choices fix the task file and section that Start opens, and Start zeroes the
 * counts and loads the first question. Tile taps then add up to the user's result; Answer compares
 * it with the computed one and loads the next question through the same operand and picture steps.
 * An empty line ends the run: OK is disabled and the mark is shown.
 */
#include "quiz/Quiz.h"

#include "quiz/Boards.h"
#include "quiz/Cp1251.h"
#include "quiz/Errors.h"
#include "quiz/Parsing.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

namespace {

// Both lists must keep eight entries, since PickFeedback indexes either one with the same draw
// from 0 to 7.
const std::array<const char*, 8> kPraise = {
    "Умничка!",     "Неплохо!", "Здорово!", "Отлично!",
    "Так держать!", "Молодец!", "Супер!",   "Классно!",
};
const std::array<const char*, 8> kConsolation = {
    "Плохо", "Не повезло", "Не угадал", "Бывает", "Не горюй", "Неверно", "Ух-Ух", "Я опечален",
};

// With the error_code overload, a path that cannot be examined counts as missing instead of
// throwing. An empty path does too, so Start before any operation was chosen reports a missing
// task file.
bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Adds in unsigned arithmetic, so 2147483647 wraps to -2147483648 where a signed addition would be
// undefined.
std::int32_t Incremented(std::int32_t count) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
}

std::string SecondCharacter(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    // The minimum keeps a text that ends inside its first character from putting the offset past
    // the end. For "&3" the offset is 1 and the result "3".
    const std::size_t second = std::min(text.size(), TCp1251::Utf8Length(text[0]));
    if (second == text.size()) {
        return {};
    }
    return text.substr(second, TCp1251::Utf8Length(text[second]));
}

[[noreturn]] void ThrowOutOfMemory() { throw TTaskFileError(std::strerror(ENOMEM)); }

// The engine takes only 32 bits of a seed, so the upper half of the tick count is folded into the
// lower.
std::mt19937::result_type ClockSeed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32));
}

// The two functions share one engine through the pointer, also when they are copied, so a reseed
// affects the draws that follow it.
TQuiz::TRandom ClockSeededRandom() {
    auto engine = std::make_shared<std::mt19937>(ClockSeed());
    return {
        [engine] { return std::uniform_int_distribution<int>(0, 7)(*engine); },
        [engine] { engine->seed(ClockSeed()); },
    };
}

} // namespace

TQuiz::TQuiz(TQuizView& view) : TQuiz(view, ClockSeededRandom()) {}

// The view is held by reference and must outlive the quiz.
TQuiz::TQuiz(TQuizView& view, TRandom random) : view(view), random(std::move(random)) {}

void TQuiz::SelectOperation(const std::string& caption) {
    view.SetPanelText(TPanel::Panel4, caption);
    // An unknown caption still shows in the panel, but the file chosen before stays selected.
    if (std::optional<std::string> path = TaskFileFor(caption)) {
        state.TaskFileName = std::move(*path);
    }
}

void TQuiz::SelectLevel(const std::string& caption) {
    // The menu puts "&" before the digit, so the digit is the second character.
    state.LevelDigit = SecondCharacter(caption);
    view.EnableStart();
}

// The sign and operands of an earlier run are not cleared here. OK is enabled before loading,
// because the paths that find no question disable it again.
void TQuiz::Start() {
    state.AnsweredCount = 0;
    state.TapCount = 0;
    state.RightCount = 0;
    state.WrongCount = 0;
    view.SetOkEnabled(true);
    view.SetPanelText(TPanel::Panel1, "");
    view.SetPanelText(TPanel::Panel8, std::string(kWrongCount) + "0");
    view.SetPanelText(TPanel::Panel7, std::string(kRightCount) + "0");
    view.SetPanelText(TPanel::Panel6, "");
    try {
        ShowFirstQuestion();
    } catch (const std::bad_alloc&) {
        // As after an unreadable task file: the question may be half loaded, its picture not named.
        view.SetOkEnabled(false);
        ThrowOutOfMemory();
    }
    random.reseed();
}

void TQuiz::ShowFirstQuestion() {
    // Without a first question OK would count an answer to nothing, and it would read on in a
    // file left open by an earlier run; so each way of finding no question disables it.
    if (!IsExistingFile(state.TaskFileName)) {
        view.SetPanelText(TPanel::Panel5, std::string(kTaskFileMissing));
        view.SetOkEnabled(false);
        return;
    }
    if (!OpenSection()) {
        view.SetPanelText(TPanel::Panel5, std::string(kLevelMissing));
        view.SetOkEnabled(false);
        return;
    }
    view.SetPanelText(TPanel::Panel5, ExpressionText(state.CurrentLine));
    // A first line without a sign keeps the sign of the run before. Later questions do not detect
    // theirs: the whole run is cut and computed by this one.
    if (std::string sign = DetectSign(state.CurrentLine); !sign.empty()) {
        state.SignText = std::move(sign);
    }
    view.SetPanelText(TPanel::Panel2, state.SignText);
    state.PictureFileName = PictureFileFor(0);
    ReadOperands();
    ShowQuestionPictures(kFirstPictureMissing);
}

bool TQuiz::OpenSection() {
    try {
        reader.Open(state.TaskFileName);
        if (!reader.FindSection(state.LevelDigit)) {
            return false;
        }
        state.CurrentLine = reader.NextLine();
        return true;
    } catch (const TTaskFileError&) {
        view.SetOkEnabled(false);
        throw;
    }
}

void TQuiz::ReadOperands() {
    // Of a line cut at the reader's limit the operands are not known.
    if (reader.LineCut()) {
        throw TLineTooLongError(reader.LineLimit());
    }
    // For "3+2=" and the sign "+" the texts are "3" and "2". If the second is no integer,
    // FirstOperand is already the new one.
    const auto [first, second] = OperandTexts(state.CurrentLine, state.SignText);
    state.FirstOperand = ParseInteger(first);
    state.SecondOperand = ParseInteger(second);
}

void TQuiz::ShowQuestionPictures(std::string_view missingMessage) {
    if (IsExistingFile(state.PictureFileName)) {
        FillFirstBoard(view, state.PictureFileName, state.FirstOperand);
        FillSecondBoard(view, state.PictureFileName, state.SecondOperand);
    } else {
        view.SetPanelText(TPanel::Panel5, std::string(missingMessage));
    }
}

void TQuiz::TapTile(int cell) {
    // An enabled OK stands for an open question, so taps before a run or after its end count
    // nothing.
    if (!view.IsOkEnabled()) {
        return;
    }
    // Counted before the picture loads, so a tap counts even if loading throws, and a repeated tap
    // on one cell counts again.
    state.TapCount = Incremented(state.TapCount);
    view.LoadCellPicture(cell, state.PictureFileName);
}

void TQuiz::Answer() {
    try {
        JudgeAndReadOn();
    } catch (const std::bad_alloc&) {
        // What the answer changed stays, as when the next line cannot be read.
        ThrowOutOfMemory();
    }
}

void TQuiz::JudgeAndReadOn() {
    state.AnsweredCount = Incremented(state.AnsweredCount);
    // The question boards are refilled by the operands of the question just answered, so this must
    // come before ReadOperands replaces them.
    if (IsExistingFile(kPlaceholderFile)) {
        FillAnswerBoard(view, kPlaceholderFile);
        FillFirstBoard(view, kPlaceholderFile, state.FirstOperand);
        FillSecondBoard(view, kPlaceholderFile, state.SecondOperand);
    }
    // Until some Start has found a sign there is no expected result, and no answer is right.
    const std::optional<std::int32_t> expected =
        ExpectedResult(state.SignText, state.FirstOperand, state.SecondOperand);
    // For "3+2=" five taps are right; a result of 0 is right with no taps.
    const bool right = expected && *expected == state.TapCount;
    view.SetPanelText(TPanel::Panel6, PickFeedback(right));
    if (right) {
        state.RightCount = Incremented(state.RightCount);
        view.SetPanelText(TPanel::Panel7,
                          std::string(kRightCount) + std::to_string(state.RightCount));
    } else {
        state.WrongCount = Incremented(state.WrongCount);
        view.SetPanelText(TPanel::Panel8,
                          std::string(kWrongCount) + std::to_string(state.WrongCount));
    }
    // Reset before the next line is read, so that a failure there does not carry these taps into a
    // later answer.
    state.TapCount = 0;
    state.CurrentLine = reader.NextLine();
    if (!state.CurrentLine.empty()) {
        view.SetPanelText(TPanel::Panel5, ExpressionText(state.CurrentLine));
        // The count already includes this answer: the second question gets ris/1.jpg, like the
        // first, and the third ris/2.jpg.
        state.PictureFileName = PictureFileFor(state.AnsweredCount);
        ReadOperands();
        ShowQuestionPictures(kPictureMissing);
        return;
    }
    view.SetOkEnabled(false);
    if (state.RightCount == state.AnsweredCount) {
        view.SetPanelText(TPanel::Panel1, "12");
    } else {
        // 7 right of 10 is 8.4 and gives "8"; 3 of 8 is 4.5 and gives "4", the even neighbour.
        state.MarkText = MarkFor(state.RightCount, state.AnsweredCount);
        view.SetPanelText(TPanel::Panel1, state.MarkText);
    }
}

std::string TQuiz::PickFeedback(bool right) {
    const auto index = static_cast<std::size_t>(random.draw());
    // The checked access throws std::out_of_range if a supplied draw function leaves 0 to 7; a
    // negative number becomes a huge index and throws as well.
    return (right ? kPraise : kConsolation).at(index);
}
