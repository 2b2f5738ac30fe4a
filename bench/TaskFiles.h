#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// Writes a task file of exactly `bytes` bytes of short CR LF question lines whose last line is
// the marker of level 2 ("№2", 0xB9 '2' in CP1251): the worst case of a marker search. Keeps a
// file already there that has the size. Throws std::runtime_error.
void WriteLongTaskFile(const std::string& path, std::uint64_t bytes);

// Writes `head`, then one line of `lineBytes` bytes of `fill` (no line end, no marker byte in
// it), CR LF, then `tail`. Keeps a file already there of the size. Throws std::runtime_error.
void WriteLongLineFile(const std::string& path, const std::string& head, std::uint64_t lineBytes,
                       char fill, const std::string& tail);

// The data folder of a played run: ris/slog.plv with `questions` lines "12+12=" at level 1,
// as many different width x height question pictures 1.jpg ... and the placeholder icon.jpg.
// Throws std::runtime_error.
void WriteDataFolder(const std::filesystem::path& folder, int questions, int width = 40,
                     int height = 40);
