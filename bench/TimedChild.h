#pragma once
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// Runs a program to its end as one manually timed iteration of a benchmark, from its start to
// its end, with its peak resident memory as the counter "peak_rss_kib". When it does not exit
// with `exitCode`, skips the benchmark with `failure` and returns false.
bool RunTimedChild(benchmark::State& state, const std::vector<std::string>& argv,
                   const std::string& workDir, int exitCode, const char* failure);
