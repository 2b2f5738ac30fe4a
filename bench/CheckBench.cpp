// tikvara-check over a data folder whose addition file holds one level of many questions, against
// the least a check of that file can do: one pass over its bytes that finds every line end
// (OnePass.h), a process of its own started as the checker is, with the file in page cache. The
// checker runs as the teacher runs it, and its peak resident memory is measured too. The engine's
// reader returning every line of the file is timed in this process against the same pass.
#include "Jpeg.h"
#include "OnePass.h"
#include "TimedChild.h"

#include "quiz/TaskReader.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

struct TOptions {
    std::string dir = "/tmp";
    std::int64_t questions = 10'000'000;
    std::string checker; // the tikvara-check program
    std::string pass;    // the floor-pass program
};

TOptions options;
std::string taskFile;

// "№1" (0xB9 '1' in CP1251), then "1+2=" on every line, CR LF: a level that is all questions,
// with the first picture and the placeholder there and the rest missing, as a teacher's folder
// may be while the pictures are still being drawn.
void WriteFolder() {
    const std::filesystem::path ris = std::filesystem::path(options.dir) / "ris";
    std::filesystem::create_directories(ris);
    std::FILE* file = std::fopen(taskFile.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + taskFile);
    }
    std::string block = "\xB9"
                        "1\r\n";
    bool written = true;
    for (std::int64_t n = 0; n < options.questions && written; ++n) {
        block += "1+2=\r\n";
        if (block.size() >= (1u << 20) || n + 1 == options.questions) {
            written = std::fwrite(block.data(), 1, block.size(), file) == block.size();
            block.clear();
        }
    }
    if (std::fclose(file) != 0 || !written) {
        throw std::runtime_error("cannot write " + taskFile);
    }
    WriteWholeFile((ris / "1.jpg").string(), EncodeJpeg(40, 40, 1));
    WriteWholeFile((ris / "icon.jpg").string(), EncodeJpeg(40, 40, 0));
}

std::int64_t ReadEveryLine() {
    TTaskReader reader;
    reader.Open(taskFile);
    std::int64_t lines = 0;
    while (!reader.AtEnd()) {
        const std::string line = reader.NextLine();
        benchmark::DoNotOptimize(line.data());
        ++lines;
    }
    return lines;
}

void ReaderProgram(benchmark::State& state) {
    for (auto _ : state) {
        if (ReadEveryLine() != options.questions + 1) {
            state.SkipWithError("the reader did not return every line");
            break;
        }
    }
}

void ReaderFloor(benchmark::State& state) {
    for (auto _ : state) {
        if (CountLinesInOnePass(taskFile) != options.questions + 1) {
            state.SkipWithError("the pass did not find every line");
            break;
        }
    }
}

void CheckFloor(benchmark::State& state) {
    for (auto _ : state) {
        if (!RunTimedChild(state, {options.pass, taskFile}, options.dir, 0,
                           "the pass over the task file failed")) {
            break;
        }
    }
}

void CheckProgram(benchmark::State& state) {
    for (auto _ : state) {
        // 1: the missing pictures and task files are findings, as they should be.
        if (!RunTimedChild(state, {options.checker, "--quiet", options.dir}, options.dir, 1,
                           "tikvara-check did not report the folder's findings")) {
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--dir=", 0) == 0) {
            options.dir = arg.substr(6);
        } else if (arg.rfind("--questions=", 0) == 0) {
            options.questions = std::stoll(arg.substr(12));
        } else if (arg.rfind("--checker=", 0) == 0) {
            options.checker = arg.substr(10);
        } else if (arg.rfind("--pass=", 0) == 0) {
            options.pass = arg.substr(7);
        } else {
            std::cerr << "usage: bench-check --dir=DIR --checker=PATH --pass=PATH [--questions=N] "
                         "[benchmark flags]\n";
            return 2;
        }
    }
    if (options.checker.empty() || options.pass.empty() || options.questions < 1) {
        std::cerr << "bench-check needs --checker, --pass and at least one question\n";
        return 2;
    }
    taskFile = options.dir + "/ris/slog.plv";
    try {
        WriteFolder();
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    // Into page cache before anything is timed.
    ReadEveryLine();

    benchmark::RegisterBenchmark("Check/Floor", CheckFloor)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Reader/Program", ReaderProgram)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Reader/Floor", ReaderFloor)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Check/Program", CheckProgram)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
