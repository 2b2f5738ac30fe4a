#pragma once
#include "TaskFileFix.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// Hand-made task files are a few kilobytes; a file past this is no task file a teacher wrote, and
// FixFolder passes it over.
inline constexpr std::int64_t kLargestFixedFile = 1024 * 1024;

// What fixing one task file of a data folder did.
struct TFileFix {
    std::string taskFile; // "ris/slog.plv"
    std::vector<TFix> fixes;
    std::vector<TFix> unfixed;
    bool saved = false; // the fixed file replaced the old one, which is now its newest version
    std::string error;  // why the fixed file could not be saved; the old one is then unchanged
};

// Fixes the four task files of folder/ris with FixTaskFile and saves with SaveSafely only those
// it changes, each replaced file kept as a version (TVersions), all under the folder's writers'
// lock; throws TFileError when another writer holds it past the wait. A read-only task file is
// not replaced: its TFileFix says why. A task file that is missing, unreadable or no regular file
// is passed over, since the check names it; one too large to be a task file is passed over with a
// note in unfixed.
std::vector<TFileFix> FixFolder(const std::filesystem::path& folder);

// One line for each fix and for each fault that stopped one, as "<file>:<line>: исправлено: …",
// and one for each file saved or not saved. shownFolder: the folder as the teacher named it,
// empty for the working directory.
void PrintFolderFix(std::ostream& out, const std::vector<TFileFix>& files,
                    const std::filesystem::path& shownFolder);
