#pragma once
#include "tools/check/CheckSink.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// What the checker finds in a data folder, collected from its sink for the teacher's window and
// grouped as tikvara-check prints it: by file, then by level.

// A level with its findings, in line order.
struct TCheckedLevel : TLevelSummary {
    std::vector<TFinding> findings;
};

struct TCheckedFile {
    std::string path;  // "ris/slog.plv", as the checker names it
    std::string title; // what the file is for
    bool read = false;
    std::vector<TFinding> findings; // about the file as a whole
    std::vector<TCheckedLevel> levels;
    // Findings counted and not held: a file of faulty lines has one on every line.
    int errorsNotHeld = 0;
    int warningsNotHeld = 0;
};

// Keeps the first `most` findings of file in the order a view lists them, the file's own and then
// each level's, and counts the rest, so that what the checker hands to a window stays small and
// the rest is let go of where it was made.
void HoldFirstFindings(TCheckedFile& file, std::size_t most);

// The four task files, in the menu's order, and the placeholder, with every picture their runs
// show. folder: the one that holds "ris".
std::vector<TCheckedFile> CheckFolder(const std::filesystem::path& folder);

// One task file of the folder as it would be with these bytes in place of its own, checked in
// memory; the pictures are the folder's. taskFile: "ris/slog.plv".
TCheckedFile CheckTaskBytes(const std::filesystem::path& folder, const std::string& taskFile,
                            const std::string& bytes);
// The same for an editor's UTF-8 text as it would be saved: a character that the file cannot hold
// is a finding at its line and column among the file's other findings.
TCheckedFile CheckTaskText(const std::filesystem::path& folder, const std::string& taskFile,
                           const std::string& text);
