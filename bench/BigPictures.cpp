// Ok presses on the offscreen work window over make-big-pictures' folder: the peak resident
// memory of 50 presses that each show a new 8192 x 8192 picture, against the memory before them;
// then the press that first shows a 65 MB progressive 8192 x 8192 picture, three presses that show
// other new pictures, and the press that shows the progressive picture's file again, each timed
// through its repaint. Writes Google Benchmark's JSON: Pictures/Memory with peak_rss_kib and
// idle_rss_kib, Pictures/FirstShowing and Pictures/Again.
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

constexpr int kNewPictures = 50;
constexpr int kProgressive = 51; // and 55 again

// The peak so far set back to what is resident now.
bool ResetPeak() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

double TimedPress(TPlayedWindow& played) {
    const auto start = std::chrono::steady_clock::now();
    played.PressOk();
    played.Repaint();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Entry(const std::string& name, double seconds) {
    return R"({"run_name": ")" + name +
           R"(", "run_type": "iteration", "repetition_index": 0, "real_time": )" +
           std::to_string(seconds) + R"(, "time_unit": "s"})";
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: big-pictures FOLDER OUT.json: FOLDER from make-big-pictures\n";
        return 2;
    }
    TPlayedWindow played(argv[1], 60, false);
    const long idle = StatusKib("VmRSS");
    if (!ResetPeak()) {
        std::cerr << "cannot reset the peak resident memory\n";
        return 1;
    }
    // Start shows picture 1, press n picture n.
    played.Start();
    for (int press = 1; press <= kNewPictures; ++press) {
        played.PressOk();
        played.Repaint();
    }
    const long peak = StatusKib("VmHWM");
    const double first = TimedPress(played); // shows 51
    for (int press = kProgressive + 1; press < kProgressive + 4; ++press) {
        played.PressOk();
        played.Repaint();
    }
    const double again = TimedPress(played); // shows 55, the file of 51
    const auto& state = played.Form().Quiz().State();
    if (!played.Errors().isEmpty() || state.PictureFileName != "ris/55.jpg") {
        std::cerr << "the run did not go as scripted: at " << state.PictureFileName << "\n";
        for (const QString& error : played.Errors()) {
            std::cerr << error.toStdString() << "\n";
        }
        return 1;
    }
    std::ofstream out(argv[2]);
    out << R"({"benchmarks": [)"
        << R"({"run_name": "Pictures/Memory", "run_type": "iteration", "repetition_index": 0, )"
        << R"("peak_rss_kib": )" << peak << R"(, "idle_rss_kib": )" << idle << "},"
        << Entry("Pictures/FirstShowing", first) << "," << Entry("Pictures/Again", again) << "]}\n";
    std::cerr << "idle " << idle << " KiB, peak " << peak << " KiB, first showing " << first
              << " s, again " << again << " s\n";
    return out.flush() ? 0 : 1;
}
