// Ok presses or taps on the offscreen work window, or their floors' work, for callgrind: a few
// are made first so that fonts, caches and the backing store are warm, and only the next ones
// are counted (valgrind --tool=callgrind --instr-atstart=no). Divided by the count that it
// prints, the total is one action's instructions, function by function beside its floor's.
//
//   press-profile press|tap program|floor FOLDER
#include "FloorWork.h"
#include "Fonts.h"
#include "PlayedWindow.h"
#include "TapFloorWidget.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <valgrind/callgrind.h>

namespace {

constexpr int kWarm = 20;
constexpr int kCounted = 100;
constexpr int kQuestions = kWarm + kCounted + 2;

bool FloorPress(TAnswerFloor& floor, QImage& window, int question) {
    if (!floor.Press(question)) {
        return false;
    }
    QPainter painter(&window);
    DrawPress(painter, floor, question);
    return true;
}

int Program(const char* folder, bool press) {
    TPlayedWindow played(folder, kQuestions);
    played.Start();
    for (int i = 0; i < kWarm + kCounted; ++i) {
        if (i == kWarm) {
            CALLGRIND_START_INSTRUMENTATION;
        }
        if (press) {
            played.PressOk();
        } else {
            played.Tap(26);
        }
        played.Repaint();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    return played.Errors().isEmpty() ? 0 : 1;
}

int Floor(const char* folder, bool press) {
    TPlayedWindow played(folder, kQuestions); // the same folder and fonts as the program's
    QFontMetricsF(MsSansSerifFont(13, true)).horizontalAdvance(QStringLiteral("0123456789"));
    TAnswerFloor floor;
    TTapFloorWidget tile(floor);
    tile.show();
    QCoreApplication::processEvents();
    QImage window(804, 467, QImage::Format_RGB32);
    window.fill(Qt::gray);
    bool done = floor.Press(1);
    for (int i = 0; i < kWarm + kCounted && done; ++i) {
        if (i == kWarm) {
            CALLGRIND_START_INSTRUMENTATION;
        }
        if (press) {
            done = FloorPress(floor, window, i + 1);
        } else {
            tile.Click(1);
            QCoreApplication::sendPostedEvents();
        }
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    return done && tile.Loaded() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: press-profile press|tap program|floor FOLDER\n";
        return 2;
    }
    const bool press = std::strcmp(argv[1], "press") == 0;
    const bool program = std::strcmp(argv[2], "program") == 0;
    const int failed = program ? Program(argv[3], press) : Floor(argv[3], press);
    std::cout << kCounted << (press ? " presses" : " taps") << " counted\n";
    return failed;
}
