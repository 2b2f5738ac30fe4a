#pragma once
#include <optional>

// What a teacher asks of the questions of one level, before any is made: the operation, how many,
// and the bounds each number keeps. TQuestionMaker makes the questions.

enum class TOperation { Addition, Subtraction, Multiplication, Division };

// For addition and subtraction: whether a question carries or borrows across ten (7+5, 12-5).
enum class TTens { Any, Without, With };

// Both ends belong to the range.
struct TRange {
    int low = 0;
    int high = 0;
    bool Holds(int value) const { return value >= low && value <= high; }
};

struct TQuestionRules {
    TOperation operation = TOperation::Addition;
    int count = 10;
    TRange first;
    TRange second;
    TRange result;
    TTens tens = TTens::Any;
    // Multiplication: a times table, every question table × a number of the second range, in
    // place of the first range.
    std::optional<int> table;
};

// The widest number any range may reach: the program wraps at 32 bits, and the maker goes through
// every pair of the ranges.
inline constexpr int kWidestNumber = 1000;
// The most questions a level takes from the maker; a level of more is typed, not made.
inline constexpr int kMostQuestions = 100;

// Rules whose questions the program shows in full: operands of 1 up to an operand board's 12
// cells, results up to the 24 answer tiles (divisors from 1, since nothing is divided by zero).
TQuestionRules DefaultRules(TOperation operation);

// The sign a task file writes the operation with: '+', '-', '*', ':'.
char SignOf(TOperation operation);
