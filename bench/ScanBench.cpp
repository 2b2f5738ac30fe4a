// The marker search of the task reader over a long task file in page cache, against the least a
// program can do to find a marker in the same file: 64 KiB reads and memchr, for every line end
// or for the marker's first byte, whichever is faster. A first question line far longer than any
// question, read by the reader against getline. And the reader's peak resident memory for these
// files and for a 1 KiB one, each in a fresh process.
#include "TaskFiles.h"
#include "TimedChild.h"
#include "quiz/TaskReader.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct TOptions {
    std::string dir = "/tmp";
    std::uint64_t bytes = std::uint64_t{1} << 30;
    std::uint64_t lineBytes = std::uint64_t{256} << 20; // of the long lines
    std::string scanRss;                                // the scan-rss program
};

TOptions options;
std::string longFile;
std::string shortFile;
std::string longLineFile;     // a line of lineBytes, then the marker of level 2
std::string longQuestionFile; // the marker of level 1, then a question line of lineBytes

// Calls `look` on each 64 KiB block of the file and returns what it counted; 0 for a file that
// cannot be read.
template <typename TLook> std::uint64_t CountInBlocks(const std::string& path, TLook look) {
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
        lines += look(block, block + n);
    }
    close(fd);
    return lines;
}

std::uint64_t CountBytes(const char* p, const char* end, char byte) {
    std::uint64_t found = 0;
    while ((p = static_cast<const char*>(std::memchr(p, byte, end - p))) != nullptr) {
        ++found;
        ++p;
    }
    return found;
}

// What `wc -l` does.
std::uint64_t CountLineEnds(const std::string& path) {
    return CountInBlocks(path,
                         [](const char* p, const char* end) { return CountBytes(p, end, '\n'); });
}

// The marker's first byte ("№" in CP1251) where it begins a line: a byte that no search for the
// marker can skip looking at, and no cheaper check of where it stands than the byte before.
std::uint64_t CountMarkers(const std::string& path) {
    char before = '\n';
    return CountInBlocks(path, [&](const char* p, const char* end) {
        std::uint64_t found = 0;
        for (const char* hit = p;
             (hit = static_cast<const char*>(std::memchr(hit, '\xB9', end - hit))) != nullptr;
             ++hit) {
            found += (hit == p ? before : hit[-1]) == '\n';
        }
        before = end[-1];
        return found;
    });
}

void ScanFloor(benchmark::State& state, std::uint64_t (*count)(const std::string&)) {
    for (auto _ : state) {
        const std::uint64_t found = count(longFile);
        if (found == 0) {
            state.SkipWithError("the long task file could not be read");
            break;
        }
        benchmark::DoNotOptimize(found);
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

void LineNextLine(benchmark::State& state) {
    for (auto _ : state) {
        TTaskReader reader;
        reader.Open(longQuestionFile);
        if (!reader.FindSection('1')) {
            state.SkipWithError("the marker of level 1 was not found");
            break;
        }
        const std::string line = reader.NextLine();
        state.counters["line_utf8_bytes"] = static_cast<double>(line.size());
        benchmark::DoNotOptimize(line.data());
    }
}

// The C++ library's own reading of the marker line and the whole question line.
void LineGetline(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream file(longQuestionFile, std::ios::binary);
        std::string line;
        if (!std::getline(file, line) || !std::getline(file, line)) {
            state.SkipWithError("getline could not read the question line");
            break;
        }
        benchmark::DoNotOptimize(line.data());
    }
}

void ScanPeakRss(benchmark::State& state, std::vector<std::string> argv) {
    argv.insert(argv.begin(), options.scanRss);
    for (auto _ : state) {
        if (!RunTimedChild(state, argv, options.dir, 0, "scan-rss did not find the marker")) {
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
        } else if (arg.rfind("--bytes=", 0) == 0) {
            options.bytes = std::stoull(arg.substr(8));
        } else if (arg.rfind("--scan-rss=", 0) == 0) {
            options.scanRss = arg.substr(11);
        } else if (arg.rfind("--line-bytes=", 0) == 0) {
            options.lineBytes = std::stoull(arg.substr(13));
        } else {
            std::cerr << "usage: bench-scan --dir=DIR --scan-rss=PATH [--bytes=N] [--line-bytes=N] "
                         "[benchmark flags]\n";
            return 2;
        }
    }
    longFile = options.dir + "/long.plv";
    shortFile = options.dir + "/short.plv";
    WriteLongTaskFile(longFile, options.bytes);
    WriteLongTaskFile(shortFile, 1024);
    longLineFile = options.dir + "/long-line.plv";
    longQuestionFile = options.dir + "/long-question.plv";
    WriteLongLineFile(longLineFile, "", options.lineBytes, '7',
                      "\xB9"
                      "2\r\n");
    // "а" in CP1251, two bytes in UTF-8.
    WriteLongLineFile(longQuestionFile,
                      "\xB9"
                      "1\r\n",
                      options.lineBytes, '\xE0', "");
    // Into page cache before anything is timed.
    for (const std::string* file : {&longFile, &longLineFile, &longQuestionFile}) {
        CountLineEnds(*file);
    }

    benchmark::RegisterBenchmark("Scan/Floor/LineEnds", ScanFloor, CountLineEnds)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Scan/Floor/Marker", ScanFloor, CountMarkers)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Scan/FindSection", ScanFindSection)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    if (!options.scanRss.empty()) {
        const std::pair<const char*, std::vector<std::string>> runs[] = {
            {"Scan/PeakRss/Long", {longFile}},
            {"Scan/PeakRss/1KiB", {shortFile}},
            {"Scan/PeakRss/LongLine", {longLineFile}},
            {"Line/PeakRss", {"--question", longQuestionFile}},
        };
        for (const auto& [name, args] : runs) {
            benchmark::RegisterBenchmark(name, ScanPeakRss, args)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("Line/NextLine", LineNextLine)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Line/Getline", LineGetline)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
