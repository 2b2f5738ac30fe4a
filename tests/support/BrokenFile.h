#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

// The states a file of a data folder can be left in by a careless copy, a damaged disk or an
// attacker, which the tests, the fuzz targets and the soak put in place of a good file.
enum class TBrokenFile {
    Missing,    // nothing there
    Folder,     // an empty folder of the file's name
    Truncated,  // a new file with the first half of the good bytes
    Unreadable, // the good bytes with no permission for anyone; root still reads them
    ReadError,  // a regular file that opens and fails on the first read, also for root
    Fifo,       // a named pipe that nobody writes to: a blocking open waits for ever
    DeviceLink, // a link to /dev/zero: bytes without end
    Oversized,  // the good bytes, then a hole up to kOversizedBytes: no disk space taken
};

constexpr TBrokenFile kBrokenFiles[] = {
    TBrokenFile::Missing,   TBrokenFile::Folder, TBrokenFile::Truncated,  TBrokenFile::Unreadable,
    TBrokenFile::ReadError, TBrokenFile::Fifo,   TBrokenFile::DeviceLink, TBrokenFile::Oversized};

// Past 4 GiB, so that a size kept in 32 bits wraps, and far past any bound on what is read.
constexpr std::uintmax_t kOversizedBytes = std::uintmax_t{5} << 30;

// Puts a file of the kind at path in place of whatever stood there (file, folder or link).
// good: the bytes of the intact file, which some kinds keep in part or whole.
void BreakFile(const std::filesystem::path& path, TBrokenFile kind, std::string_view good);

// What BreakFile did, for the log of a failing run: "removed", "made a FIFO", ...
const char* Describe(TBrokenFile kind);
