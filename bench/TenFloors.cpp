// The floors' work for the actions of ten-questions, run as that run is, under callgrind with
// only the run counted: the Start's first question and ten Ok presses as the Ok press floor does
// them (its loads, one decode, 48 cell draws and the two captions, into a window-sized image;
// the last press blanks the boards only),
// and 24 taps a question in the tap's Qt floor (TTapFloorWidget), each with its repaint. The
// count that the ten questions are held against.
#include "FloorWork.h"
#include "Fonts.h"
#include "TapFloorWidget.h"
#include "TaskFiles.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <iostream>
#include <valgrind/callgrind.h>

namespace {

constexpr int kQuestions = 10;
constexpr int kTapsPerAnswer = 24;

// An Ok press that shows `question`, or with none the last one, which only blanks the boards.
bool Press(TAnswerFloor& floor, QImage& window, int question) {
    if (!(question > kQuestions ? floor.Blank() : floor.Press(question))) {
        return false;
    }
    QPainter painter(&window);
    DrawPress(painter, floor, question);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: ten-floors FOLDER: FOLDER is made for the data\n";
        return 2;
    }
    WriteDataFolder(argv[1], kQuestions);
    std::filesystem::current_path(argv[1]);
    // The font's engine loaded first, as the program loads its fonts while the title shows.
    QFontMetricsF(MsSansSerifFont(13, true)).horizontalAdvance(QStringLiteral("0123456789"));
    TAnswerFloor floor;
    TTapFloorWidget tile(floor);
    tile.show();
    QCoreApplication::processEvents();
    QImage window(804, 467, QImage::Format_RGB32);
    window.fill(Qt::gray);

    CALLGRIND_START_INSTRUMENTATION;
    bool done = Press(floor, window, 1);
    for (int question = 1; question <= kQuestions && done; ++question) {
        for (int tap = 0; tap < kTapsPerAnswer; ++tap) {
            tile.Click(question);
            QCoreApplication::sendPostedEvents();
        }
        done = Press(floor, window, question + 1);
    }
    CALLGRIND_STOP_INSTRUMENTATION;

    if (!done || !tile.Loaded()) {
        std::cerr << "the floors could not load their pictures\n";
        return 1;
    }
    std::cout << "ten questions' floors done\n";
    return 0;
}
