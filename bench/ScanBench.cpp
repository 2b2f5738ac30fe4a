// The marker search of the task reader over a long task file in page cache, against the least a
// program can do to see every line end of the same file: 64 KiB reads and memchr. Also the
// reader's peak resident memory for the long file and for a 1 KiB one, each in a fresh process.
#include "ChildProcess.h"
#include "TaskFiles.h"
#include "quiz/TaskReader.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

struct TOptions {
    std::string dir = "/tmp";
    std::uint64_t bytes = std::uint64_t{1} << 30;
    std::string scanRss; // the scan-rss program
};

TOptions options;
std::string longFile;
std::string shortFile;

std::uint64_t CountLineEnds(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    static char block[65536];
    std::uint64_t lines = 0;
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n <= 0) {
            break;
        }
        const char* p = block;
        const char* end = block + n;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
            ++lines;
            ++p;
        }
    }
    close(fd);
    return lines;
}

void ScanFloor(benchmark::State& state) {
    for (auto _ : state) {
        const std::uint64_t lines = CountLineEnds(longFile);
        if (lines == 0) {
            state.SkipWithError("the long task file could not be read");
            break;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * options.bytes));
}

void ScanFindSection(benchmark::State& state) {
    for (auto _ : state) {
        TTaskReader reader;
        reader.Open(longFile);
        if (!reader.FindSection('2')) {
            state.SkipWithError("the marker on the last line was not found");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * options.bytes));
}

void ScanPeakRss(benchmark::State& state, const std::string* file) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TChildProcess child({options.scanRss, *file}, options.dir);
        const int status = child.Wait();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("scan-rss did not find the marker");
            break;
        }
        state.counters["peak_rss_kib"] = static_cast<double>(child.PeakRssKib());
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--dir=", 0) == 0) {
            options.dir = arg.substr(6);
        } else if (arg.rfind("--bytes=", 0) == 0) {
            options.bytes = std::stoull(arg.substr(8));
        } else if (arg.rfind("--scan-rss=", 0) == 0) {
            options.scanRss = arg.substr(11);
        } else {
            std::cerr << "usage: bench-scan --dir=DIR --scan-rss=PATH [--bytes=N] "
                         "[benchmark flags]\n";
            return 2;
        }
    }
    longFile = options.dir + "/long.plv";
    shortFile = options.dir + "/short.plv";
    WriteLongTaskFile(longFile, options.bytes);
    WriteLongTaskFile(shortFile, 1024);
    CountLineEnds(longFile); // into page cache before anything is timed

    benchmark::RegisterBenchmark("Scan/Floor", ScanFloor)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Scan/FindSection", ScanFindSection)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    if (!options.scanRss.empty()) {
        benchmark::RegisterBenchmark("Scan/PeakRss/Long", ScanPeakRss, &longFile)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Scan/PeakRss/1KiB", ScanPeakRss, &shortFile)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
