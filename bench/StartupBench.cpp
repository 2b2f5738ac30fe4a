// Start-up of the program against the floor window, both started afresh on the same X server:
// the time from exec to the first window mapped, and the peak resident memory, for the program
// up to its work window shown and for the floor up to its first paint. Given the least program
// of the same widgets (FloorWidgets), its peak resident memory too, for what the toolkit needs.
#include "ChildProcess.h"
#include "MapWatch.h"
#include "TimedChild.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

struct TOptions {
    std::string floor;   // the floor window program
    std::string program; // tikvara
    std::string widgets; // the least program of the same widgets
    std::string workDir; // where both run; holds the data folder
    std::string titleName = "Pilvono v2.0";
    std::string workName = "Тиквара";
};

TOptions options;
std::unique_ptr<TMapWatch> watch;

constexpr auto kMapTimeout = std::chrono::seconds(20);
// The work window's first paint follows its map at once; this leaves it ample time to finish.
constexpr auto kPaintSettle = std::chrono::milliseconds(300);

double Seconds(TMapWatch::TClock::duration d) { return std::chrono::duration<double>(d).count(); }

void StartUpFloor(benchmark::State& state) {
    for (auto _ : state) {
        watch->Drain();
        const auto start = TMapWatch::TClock::now();
        TChildProcess child({options.floor}, options.workDir);
        const auto mapped = watch->WaitMapped("Floor", start + kMapTimeout);
        if (!mapped) {
            state.SkipWithError("the floor window was never mapped");
            break;
        }
        state.SetIterationTime(Seconds(*mapped - start));
        const int status = child.Wait();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the floor window did not quit normally");
            break;
        }
        state.counters["peak_rss_kib"] = static_cast<double>(child.PeakRssKib());
    }
}

// Timed from exec to its end, for its peak resident memory only.
void StartUpWidgets(benchmark::State& state) {
    for (auto _ : state) {
        if (!RunTimedChild(state, {options.widgets}, options.workDir, 0,
                           "the least program of the same widgets did not quit normally")) {
            break;
        }
    }
}

void StartUpProgram(benchmark::State& state) {
    for (auto _ : state) {
        watch->Drain();
        const auto start = TMapWatch::TClock::now();
        TChildProcess child({options.program}, options.workDir);
        const auto title = watch->WaitMapped(options.titleName, start + kMapTimeout);
        if (!title) {
            state.SkipWithError("the title window was never mapped");
            break;
        }
        state.SetIterationTime(Seconds(*title - start));
        const auto work = watch->WaitMapped(options.workName, *title + kMapTimeout);
        if (!work) {
            state.SkipWithError("the work window was never mapped");
            break;
        }
        std::this_thread::sleep_for(kPaintSettle);
        child.Kill();
        state.counters["peak_rss_kib"] = static_cast<double>(child.PeakRssKib());
        state.counters["work_shown_s"] = Seconds(*work - start);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* flag) -> const char* {
            const std::size_t n = std::strlen(flag);
            return arg.compare(0, n, flag) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* v = value("--floor=")) {
            options.floor = v;
        } else if (const char* v = value("--program=")) {
            options.program = v;
        } else if (const char* v = value("--widgets=")) {
            options.widgets = v;
        } else if (const char* v = value("--workdir=")) {
            options.workDir = v;
        } else {
            std::cerr << "unknown argument " << arg << "\n";
            return 2;
        }
    }
    const char* display = std::getenv("DISPLAY");
    if (options.floor.empty() || options.workDir.empty() || display == nullptr) {
        std::cerr << "usage: DISPLAY=:N bench-startup --floor=PATH [--program=PATH] "
                     "[--widgets=PATH] --workdir=DIR [benchmark flags]\n";
        return 2;
    }
    watch = std::make_unique<TMapWatch>(display);

    benchmark::RegisterBenchmark("StartUp/Floor", StartUpFloor)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    if (!options.program.empty()) {
        benchmark::RegisterBenchmark("StartUp/Program", StartUpProgram)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    if (!options.widgets.empty()) {
        benchmark::RegisterBenchmark("StartUp/Widgets", StartUpWidgets)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    watch.reset();
    return 0;
}
