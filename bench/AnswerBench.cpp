// An Ok press and a tap on the work window, each through to the window repainted offscreen,
// against their floors in the same run: the same file reads, libjpeg decodes and QPainter
// draws done as plainly as they can be.
#include "Jpeg.h"
#include "PlayedWindow.h"
#include "Unit3.h"
#include "quiz/Quiz.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Enough different pictures that a run lasts many presses before it must start again.
constexpr int kQuestions = 400;
// An Ok press on 12 + 12 blanks 24 tiles and 24 operand cells, then fills the 24 again.
constexpr int kAnswerLoads = 72;
constexpr int kAnswerPlaceholderLoads = 48;
constexpr int kAnswerCellPaints = 48;

std::unique_ptr<TPlayedWindow> played;
std::string folder;

QImage DecodeToWindowFormat(const TBytes& bytes) {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    if (!DecodeJpeg(bytes, width, height, rgb)) {
        return {};
    }
    return QImage(rgb.data(), width, height, width * 3, QImage::Format_RGB888)
        .convertToFormat(QImage::Format_RGB32);
}

QPoint CellPlace(int i) { return {16 + 48 * (i % 16), 24 + 48 * (i / 16 % 6)}; }

void AnswerFloor(benchmark::State& state) {
    const std::string question = folder + "/ris/1.jpg";
    const std::string placeholder = folder + "/ris/icon.jpg";
    QImage window(804, 467, QImage::Format_RGB32);
    window.fill(Qt::gray);
    for (auto _ : state) {
        TBytes questionBytes;
        TBytes placeholderBytes;
        for (int i = 0; i < kAnswerLoads; ++i) {
            TBytes bytes = ReadWholeFile(i < kAnswerPlaceholderLoads ? placeholder : question);
            (i < kAnswerPlaceholderLoads ? placeholderBytes : questionBytes) = std::move(bytes);
        }
        const QImage images[] = {DecodeToWindowFormat(placeholderBytes),
                                 DecodeToWindowFormat(questionBytes)};
        QPainter painter(&window);
        for (int i = 0; i < kAnswerLoads; ++i) {
            painter.drawImage(CellPlace(i), images[i < kAnswerPlaceholderLoads ? 0 : 1]);
        }
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}

void TapFloor(benchmark::State& state) {
    const std::string question = folder + "/ris/1.jpg";
    const QImage image = DecodeToWindowFormat(ReadWholeFile(question));
    QImage window(804, 467, QImage::Format_RGB32);
    window.fill(Qt::gray);
    for (auto _ : state) {
        const TBytes bytes = ReadWholeFile(question);
        if (!CheckJpegHeader(bytes)) {
            state.SkipWithError("the question picture has no valid header");
            break;
        }
        QPainter painter(&window);
        painter.drawImage(QPoint(648, 24), image);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}

void Answer(benchmark::State& state) {
    played->Start();
    int answered = 0;
    // Where the time goes: the press itself (loads, quiz) and the repaint it causes.
    std::chrono::steady_clock::duration press{};
    std::chrono::steady_clock::duration repaint{};
    for (auto _ : state) {
        // The last question of the section ends the run and fills nothing: start again first.
        if (answered == played->Questions() - 1) {
            state.PauseTiming();
            played->Start();
            answered = 0;
            state.ResumeTiming();
        }
        const auto pressed = std::chrono::steady_clock::now();
        played->PressOk();
        const auto answeredAt = std::chrono::steady_clock::now();
        const int painted = played->Repaint();
        repaint += std::chrono::steady_clock::now() - answeredAt;
        press += answeredAt - pressed;
        ++answered;
        if (painted < kAnswerCellPaints) {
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
    if (!played->Errors().isEmpty()) {
        state.SkipWithError(played->Errors().front().toStdString().c_str());
    } else if (played->Form().Quiz().State().PictureFileName !=
               "ris/" + std::to_string(answered) + ".jpg") {
        state.SkipWithError("the presses did not move through the questions");
    }
}

void Tap(benchmark::State& state) {
    played->Start();
    for (auto _ : state) {
        played->Tap(26);
        if (played->Repaint() != 1) {
            state.SkipWithError("the tile was not repainted");
            break;
        }
    }
    if (!played->Errors().isEmpty()) {
        state.SkipWithError(played->Errors().front().toStdString().c_str());
    } else if (played->Form().Quiz().State().TapCount != static_cast<int>(state.iterations())) {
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
    folder = std::filesystem::absolute(argv[1]).string();
    played = std::make_unique<TPlayedWindow>(folder, kQuestions);

    benchmark::RegisterBenchmark("Answer/Floor", AnswerFloor)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Answer/OkPress", Answer)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Tap/Floor", TapFloor)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Tap/Tap", Tap)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    played.reset();
    return 0;
}
