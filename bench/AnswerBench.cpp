// An Ok press and a tap on the work window, each through to the window repainted offscreen,
// against their floors in the same run: the file loads, libjpeg decodes and QPainter draws that
// the work needs and no more, done as plainly as they can be.
#include "Jpeg.h"
#include "PlayedWindow.h"
#include "Unit3.h"
#include "picture/Picture.h"
#include "quiz/Quiz.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Enough different pictures that a run lasts many presses before it must start again.
constexpr int kQuestions = 400;
// An Ok press on 12 + 12 blanks 24 tiles and 24 operand cells with the placeholder, then fills
// the 24 operand cells with the next question's picture: 72 loads, of which 48 cells change.
constexpr int kPlaceholderLoads = 48;
constexpr int kQuestionLoads = 24;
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

// The board's cells as the work window places them, in a window-sized image: the first 24 are
// the operand cells, the next 24 the answer tiles.
QPoint CellPlace(int i) { return {16 + 48 * (i % 16), 24 + 48 * (i / 16 % 6)}; }

std::string QuestionPicture(int n) { return folder + "/ris/" + std::to_string(n) + ".jpg"; }

// The floor's picture file load makes the program's own system calls for a file that is read
// again and again (counted with strace on an Ok press): open, fstat, close, and the one read
// only when the file is not the one seen last. Nothing cheaper can see that a file changed.
struct TSeenFile {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    TBytes bytes;
};

bool Load(const std::string& path, TSeenFile& seen) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        close(fd);
        return false;
    }
    const bool same = status.st_dev == seen.device && status.st_ino == seen.inode &&
                      status.st_size == seen.size &&
                      status.st_mtim.tv_sec == seen.modified.tv_sec &&
                      status.st_mtim.tv_nsec == seen.modified.tv_nsec;
    if (!same) {
        seen = {status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                TBytes(static_cast<std::size_t>(status.st_size) + 1)};
        const ssize_t n = read(fd, seen.bytes.data(), seen.bytes.size());
        seen.bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

// An Ok press as little as it can be: the placeholder and the question picture checked (a stat
// each, as the engine does), the placeholder's 48 loads of an unchanged file, the next
// question's 24 loads of which the first reads it, one decode of that picture (the placeholder
// decoded once, before, and kept), and 48 draws of 41 x 41 cells: the 48 cells that change.
void AnswerFloor(benchmark::State& state) {
    const std::string placeholderPath = folder + "/ris/icon.jpg";
    TSeenFile placeholder;
    Load(placeholderPath, placeholder);
    const QImage placeholderImage = DecodeToWindowFormat(placeholder.bytes);
    TSeenFile question;
    QImage window(804, 467, QImage::Format_RGB32);
    window.fill(Qt::gray);
    int n = 0;
    for (auto _ : state) {
        const std::string questionPath = QuestionPicture(n % kQuestions + 1);
        ++n;
        struct stat status {};
        bool loaded = stat(placeholderPath.c_str(), &status) == 0;
        for (int i = 0; i < kPlaceholderLoads; ++i) {
            loaded = Load(placeholderPath, placeholder) && loaded;
        }
        loaded = stat(questionPath.c_str(), &status) == 0 && loaded;
        for (int i = 0; i < kQuestionLoads; ++i) {
            loaded = Load(questionPath, question) && loaded;
        }
        const QImage questionImage = DecodeToWindowFormat(question.bytes);
        if (!loaded || questionImage.isNull()) {
            state.SkipWithError("the floor could not load its pictures");
            break;
        }
        QPainter painter(&window);
        for (int i = 0; i < kAnswerCellPaints; ++i) {
            const QImage& image = i < kQuestionLoads ? questionImage : placeholderImage;
            painter.drawImage(CellPlace(i), image, QRect(0, 0, 41, 41));
        }
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}

// A tap as little as it can be: the question picture's load of an unchanged file (its stamp
// compared, nothing read) and one draw of one cell.
void TapFloor(benchmark::State& state) {
    const std::string questionPath = QuestionPicture(1);
    TSeenFile question;
    Load(questionPath, question);
    const QImage image = DecodeToWindowFormat(question.bytes);
    QImage window(804, 467, QImage::Format_RGB32);
    window.fill(Qt::gray);
    for (auto _ : state) {
        if (!Load(questionPath, question)) {
            state.SkipWithError("the floor could not load the question picture");
            break;
        }
        QPainter painter(&window);
        painter.drawImage(CellPlace(25), image, QRect(0, 0, 41, 41));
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
    const long decodesBefore = TPicture::DecodeCount();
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
