// An Ok press and a tap on the work window, each through to the window repainted offscreen,
// against their floors in the same run: the file loads, libjpeg decodes and QPainter draws that
// the work needs and no more, done as plainly as they can be.
#include "FloorWork.h"
#include "PlayedWindow.h"
#include "TapFloorWidget.h"
#include "Unit3.h"
#include "picture/Picture.h"
#include "quiz/Quiz.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Enough different pictures that a run lasts many presses before it must start again.
constexpr int kQuestions = 400;

std::unique_ptr<TPlayedWindow> played;

// One press or tap in so many is watched, to see that it repainted what it changed: watching
// costs each event of the cells more than some of the program's own handling.
constexpr int kWatchedEvery = 16;

// Runs the action, watched for the cells it repaints when `watched`, outside the timing.
int Repainted(benchmark::State& state, bool watched, const std::function<void()>& action) {
    if (watched) {
        state.PauseTiming();
        played->CountPaints(true);
        state.ResumeTiming();
    }
    action();
    const int painted = played->Repaint();
    if (watched) {
        state.PauseTiming();
        played->CountPaints(false);
        state.ResumeTiming();
    }
    return painted;
}

constexpr QRect kCell(0, 0, TAnswerFloor::kCellSize, TAnswerFloor::kCellSize);

// An Ok press as little as it can be: TAnswerFloor's loads and one decode, 48 draws of 41 x 41
// cells, the 48 cells that change, and the two captions that change.
void AnswerFloor(benchmark::State& state) {
    TAnswerFloor floor;
    QImage window(804, 467, QImage::Format_RGB32);
    window.fill(Qt::gray);
    int n = 0;
    for (auto _ : state) {
        if (!floor.Press(n++ % kQuestions + 1)) {
            state.SkipWithError("the floor could not load its pictures");
            break;
        }
        QPainter painter(&window);
        DrawPress(painter, floor, n);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}

// A tap as little as it can be: the question picture's load of an unchanged file (its stamp
// compared, nothing read) and one draw of one cell.
void TapFloor(benchmark::State& state) {
    TAnswerFloor floor;
    floor.Press(1);
    QImage window(804, 467, QImage::Format_RGB32);
    window.fill(Qt::gray);
    for (auto _ : state) {
        if (!floor.Tap(1)) {
            state.SkipWithError("the floor could not load the question picture");
            break;
        }
        QPainter painter(&window);
        painter.drawImage(CellPlace(24), floor.Question(), kCell);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}

// A tap in the least Qt Widgets program that does the tap's work: the click delivered to one
// 41 x 41 window, the unchanged picture's stamp compared, and the window's repaint through Qt's
// backing store.
void TapQtFloor(benchmark::State& state) {
    TAnswerFloor floor;
    const bool pressed = floor.Press(1);
    TTapFloorWidget cell(floor);
    cell.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        cell.Click(1);
        QCoreApplication::sendPostedEvents();
    }
    if (!pressed || !cell.Loaded()) {
        state.SkipWithError("the Qt floor could not load the question picture");
    }
}

void Answer(benchmark::State& state) {
    played->Start();
    int answered = 0;
    // Where the time goes: the press itself (loads, quiz) and the repaint it causes.
    std::chrono::steady_clock::duration press{};
    std::chrono::steady_clock::duration repaint{};
    const long decodesBefore = TPicture::DecodeCount();
    long n = 0;
    for (auto _ : state) {
        // The last question of the section ends the run and fills nothing: start again first.
        if (answered == played->Questions() - 1) {
            state.PauseTiming();
            played->Start();
            answered = 0;
            state.ResumeTiming();
        }
        const bool watched = n++ % kWatchedEvery == 0;
        std::chrono::steady_clock::time_point pressed;
        std::chrono::steady_clock::time_point answeredAt;
        const int painted = Repainted(state, watched, [&] {
            pressed = std::chrono::steady_clock::now();
            played->PressOk();
            answeredAt = std::chrono::steady_clock::now();
        });
        repaint += std::chrono::steady_clock::now() - answeredAt;
        press += answeredAt - pressed;
        ++answered;
        if (watched && painted < TAnswerFloor::kChangedCells) {
            state.SkipWithError("the boards were not repainted");
            break;
        }
    }
    const auto perPress = [&](std::chrono::steady_clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["press_us"] = perPress(press);
    state.counters["repaint_us"] = perPress(repaint);
    // What the floor's one decode a press stands for; a restart's own decodes count too.
    state.counters["decodes_per_press"] =
        static_cast<double>(TPicture::DecodeCount() - decodesBefore) /
        static_cast<double>(state.iterations());
    if (!played->Errors().isEmpty()) {
        state.SkipWithError(played->Errors().front().toStdString().c_str());
    } else if (played->Form().Quiz().State().PictureFileName !=
               "ris/" + std::to_string(answered) + ".jpg") {
        state.SkipWithError("the presses did not move through the questions");
    }
}

// A tap by the pointer or, with the tile focused, by the keyboard's Space.
void Tap(benchmark::State& state, void (TPlayedWindow::*tap)(int)) {
    played->Start();
    (played.get()->*tap)(26); // the keyboard's focus moves to the tile once, outside the timing
    played->Repaint();
    long n = 0;
    for (auto _ : state) {
        const bool watched = n++ % kWatchedEvery == 0;
        if (Repainted(state, watched, [tap] { (played.get()->*tap)(26); }) != (watched ? 1 : 0)) {
            state.SkipWithError("the tile was not repainted");
            break;
        }
    }
    if (!played->Errors().isEmpty()) {
        state.SkipWithError(played->Errors().front().toStdString().c_str());
    } else if (played->Form().Quiz().State().TapCount != static_cast<int>(state.iterations()) + 1) {
        state.SkipWithError("the taps were not counted");
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: bench-answer FOLDER [benchmark flags]: FOLDER is made for the data\n";
        return 2;
    }
    // The floors open the pictures in the working directory that the window makes the folder.
    played =
        std::make_unique<TPlayedWindow>(std::filesystem::absolute(argv[1]).string(), kQuestions);

    benchmark::RegisterBenchmark("Answer/Floor", AnswerFloor)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Answer/OkPress", Answer)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Tap/Floor", TapFloor)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Tap/QtFloor", TapQtFloor)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Tap/Tap", Tap, &TPlayedWindow::Tap)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Tap/Key", Tap, &TPlayedWindow::KeyTap)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    played.reset();
    return 0;
}
