#pragma once
#include "RecordingView.h"
#include "quiz/Quiz.h"

#include <string>
#include <vector>

struct TOutcome;

// One run of TQuiz on a recording view, each user event checked against the rules of a run as
// it happens: the quiz's state, what the view was told and loaded, and what the quiz threw. The
// task file is read beside the quiz by reference::SplitLines, so the run knows which line comes
// next. The events are the quiz target's; between two of them the data folder may change.
class TRecordedRun {
public:
    // Forgets what the view was told by the last event; call before each event.
    void Begin() { view.StartOperation(); }
    void SelectOperation(const std::string& caption);
    void SelectLevel(const std::string& caption);
    void Start(); // runs nothing while Start is disabled, as the menu item
    void TapTile(int cell);
    void Answer(); // runs nothing while Ok is disabled, as the button
    void PickFeedback(bool right);
    // What holds after every event, whatever it was.
    void CheckAlways() const;

private:
    // Where the quiz's reader should stand, as far as the run can tell.
    struct TReaderModel {
        enum class TState { NoFile, Known, Unknown } state = TState::NoFile;
        std::vector<std::string> lines; // decoded
        std::size_t next = 0;
    };

    // Checks what the next question, read at `line`, loads and shows; missingPicture is the
    // message for its missing picture, which differs between Start and Answer.
    void CheckQuestion(const TQuizState& before, const std::string& line, const TOutcome& outcome,
                       std::size_t loadsBefore, const std::string& missingPicture);

    TRecordingView view;
    int drawn = -1;
    int draws = 0;
    int reseeds = 0;
    TQuiz quiz{view, TQuiz::TRandom{[this] { return drawn = draws++ % 8; }, [this] { ++reseeds; }}};
    bool started = false;
    TReaderModel reader;
};
