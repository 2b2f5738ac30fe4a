#pragma once
#include <cstdint>
#include <string>

class TQuizView;

// The three picture boards as cells of the view: the first board is cells 1..12, the second
// 13..24, the answer board 25..48. Each fill loads the picture cell by cell and stops with the
// error of the first cell whose load fails, so that cell and those after it keep their pictures.

// The cells of an operand board, and so the largest operand a board shows.
inline constexpr int kOperandCells = 12;
// The answer board's tiles, and so the largest result a child can tap.
inline constexpr int kAnswerCells = 24;
// The side of a cell in pixels: a question picture shows whole up to this size, and cut off when
// larger.
inline constexpr int kCellSide = 41;

// Cells 1 up to min(count, 12); none for a count of 0 or less.
void FillFirstBoard(TQuizView& view, const std::string& path, std::int32_t count);
// Cells 13 up to 12 + min(count, 12); none for a count of 0 or less.
void FillSecondBoard(TQuizView& view, const std::string& path, std::int32_t count);
// Cells 25 to 48, in this order.
void FillAnswerBoard(TQuizView& view, const std::string& path);
