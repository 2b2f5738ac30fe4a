/*
 * Turns each board into a run of consecutive cell numbers and loads the same path into every one.
 */
#include "quiz/Boards.h"

#include "quiz/QuizView.h"

#include <algorithm>

namespace {

// Just past both operand boards: 1 + 2 * 12 = 25.
constexpr int kFirstAnswerCell = 1 + 2 * kOperandCells;
constexpr int kLastAnswerCell = kFirstAnswerCell + kAnswerCells - 1;

void FillOperandBoard(TQuizView& view, int firstCell, const std::string& path, std::int32_t count) {
    // A count of 15 stops at 12, so the first board cannot spill into cell 13; -3 becomes 0 and
    // loads nothing.
    const int cells = std::clamp<std::int32_t>(count, 0, kOperandCells);
    for (int i = 0; i < cells; ++i) {
        view.LoadCellPicture(firstCell + i, path);
    }
}

} // namespace

void FillFirstBoard(TQuizView& view, const std::string& path, std::int32_t count) {
    FillOperandBoard(view, 1, path, count);
}

void FillSecondBoard(TQuizView& view, const std::string& path, std::int32_t count) {
    FillOperandBoard(view, 1 + kOperandCells, path, count);
}

void FillAnswerBoard(TQuizView& view, const std::string& path) {
    for (int cell = kFirstAnswerCell; cell <= kLastAnswerCell; ++cell) {
        view.LoadCellPicture(cell, path);
    }
}
