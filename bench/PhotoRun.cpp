// Ok presses on the offscreen work window when every picture of the data folder is a phone
// photo of 48 megapixels (8000 x 6000): the time of each press through its repaint, and the
// process's peak resident memory against its memory once the work window is shown, before
// Start. The presses but the first and the last each show a photo not read before, and after
// each of them its floor runs: the photo's file read in blocks and decoded as far as the boards'
// cells sample it, the centred cell's part and the top-left one (DecodeForCells), which adds no
// more than a block to the process's peak memory. The folder is
// written before, by make-big-pictures --photos, so that the encoding's memory is no part of this
// process's peak. Writes Google Benchmark's JSON: Photo/OkPress, one entry a press, Photo/NewPhoto
// and Photo/Floor, one entry a press that shows a new photo, and Photo/Memory with peak_rss_kib and
// idle_rss_kib.
#include "Jpeg.h"
#include "OwnMemory.h"
#include "PlayedWindow.h"
#include "Unit3.h"
#include "quiz/Quiz.h"

#include <QApplication>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr int kQuestions = 5;
constexpr int kTapsPerAnswer = 24;
constexpr int kCellSize = 41;

std::string Entry(const std::string& name, int index, double seconds) {
    return R"({"run_name": ")" + name + R"(", "run_type": "iteration", "repetition_index": )" +
           std::to_string(index) + R"(, "real_time": )" + std::to_string(seconds) +
           R"(, "time_unit": "s"},)";
}

// The floor of a press that shows `path`; a negative time when it cannot be read or decoded.
double FloorSeconds(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    if (!DecodeForCells(path, kCellSize)) {
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: photo-run FOLDER OUT.json: FOLDER from make-folder FOLDER 3 ...\n";
        return 2;
    }
    TPlayedWindow played(argv[1], kQuestions, false);
    const long idle = StatusKib("VmRSS");

    std::string entries;
    played.Start();
    for (int question = 0; question < kQuestions; ++question) {
        for (int tile = 25; tile < 25 + kTapsPerAnswer; ++tile) {
            played.Tap(tile);
            played.Repaint();
        }
        const auto start = std::chrono::steady_clock::now();
        played.PressOk();
        played.Repaint();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        entries += Entry("Photo/OkPress", question, seconds);
        // The first press shows Start's photo again and the last shows none: the others each
        // decode one photo not read before, and nothing else new.
        if (question > 0 && question < kQuestions - 1) {
            const double floor = FloorSeconds(played.Form().Quiz().State().PictureFileName);
            if (floor < 0) {
                std::cerr << "the floor could not decode the photo\n";
                return 1;
            }
            entries +=
                Entry("Photo/NewPhoto", question, seconds) + Entry("Photo/Floor", question, floor);
        }
    }
    if (!played.Errors().isEmpty() || played.Form().Quiz().State().RightCount != kQuestions) {
        std::cerr << "the run did not go as scripted\n";
        for (const QString& error : played.Errors()) {
            std::cerr << error.toStdString() << "\n";
        }
        return 1;
    }
    std::ofstream out(argv[2]);
    out << R"({"benchmarks": [)" << entries
        << R"({"run_name": "Photo/Memory", "run_type": "iteration", "repetition_index": 0, )"
        << R"("peak_rss_kib": )" << StatusKib("VmHWM") << R"(, "idle_rss_kib": )" << idle
        << "}]}\n";
    return out.flush() ? 0 : 1;
}
