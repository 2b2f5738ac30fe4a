#pragma once
#include "quiz/QuizView.h"
#include "quiz/TaskReader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Everything a quiz run keeps between two user events; all empty or 0 at program start.
struct TQuizState {
    std::string TaskFileName;
    std::string LevelDigit; // one character or empty
    std::string SignText;
    std::string CurrentLine;
    std::string PictureFileName;
    std::int32_t FirstOperand = 0;
    std::int32_t SecondOperand = 0;
    std::int32_t AnsweredCount = 0;
    std::int32_t TapCount = 0;
    std::int32_t RightCount = 0;
    std::int32_t WrongCount = 0;
    std::string MarkText;
};

// The rules of a quiz run: one operation per user event of the work window, which it drives
// through TQuizView. Errors are exceptions that carry the user's message; an operation
// that throws keeps what it changed before.
class TQuiz {
public:
    // Draws a whole number from 0 to 7; reseed() is called at every Start.
    struct TRandom {
        std::function<int()> draw;
        std::function<void()> reseed;
    };
    explicit TQuiz(TQuizView& view); // a standard generator reseeded from the clock
    TQuiz(TQuizView& view, TRandom random);

    void SelectOperation(const std::string& caption);
    void SelectLevel(const std::string& caption);
    void Start();
    void TapTile(int cell); // cell: 25..48
    void Answer();
    std::string PickFeedback(bool right);

    const TQuizState& State() const { return state; }

private:
    void ShowFirstQuestion();
    void JudgeAndReadOn();
    // Opens the task file and reads the level's first question into CurrentLine; false when
    // the level has no marker.
    bool OpenSection();
    void ReadOperands();
    void ShowQuestionPictures(std::string_view missingMessage);

    TQuizView& view;
    TRandom random;
    TTaskReader reader;
    TQuizState state;
};
