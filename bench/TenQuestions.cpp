// A whole run of ten questions on the offscreen work window, each answered right with 24 taps
// and Ok, every action followed by its repaint: the scripted run whose instruction count under
// callgrind is the figure that does not drift with the machine's load. Only the run itself is
// instrumented (valgrind --tool=callgrind --instr-atstart=no); the exit status says whether it
// went as scripted.
#include "CaptionPanel.h"
#include "PlayedWindow.h"
#include "Unit3.h"
#include "quiz/Quiz.h"

#include <QApplication>
#include <iostream>
#include <valgrind/callgrind.h>

namespace {

constexpr int kQuestions = 10;
constexpr int kTapsPerAnswer = 24; // every question is 12 + 12

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: ten-questions FOLDER: FOLDER is made for the data\n";
        return 2;
    }
    TPlayedWindow played(argv[1], kQuestions);

    CALLGRIND_START_INSTRUMENTATION;
    played.Start();
    for (int question = 0; question < kQuestions; ++question) {
        for (int tile = 25; tile < 25 + kTapsPerAnswer; ++tile) {
            played.Tap(tile);
            played.Repaint();
        }
        played.PressOk();
        played.Repaint();
    }
    CALLGRIND_STOP_INSTRUMENTATION;

    const TQuizState& state = played.Form().Quiz().State();
    const auto* mark = played.Form().findChild<TCaptionPanel*>(QStringLiteral("Panel1"));
    const bool asScripted = played.Errors().isEmpty() && state.AnsweredCount == kQuestions &&
                            state.RightCount == kQuestions && !played.Form().IsOkEnabled() &&
                            mark->Caption() == QStringLiteral("12");
    if (!asScripted) {
        std::cerr << "the run did not go as scripted: " << state.RightCount << " right of "
                  << state.AnsweredCount << "\n";
        for (const QString& error : played.Errors()) {
            std::cerr << error.toStdString() << "\n";
        }
        return 1;
    }
    std::cout << "ten questions answered right, mark 12, Ok disabled at the end\n";
    return 0;
}
