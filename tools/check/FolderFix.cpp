/*
 * Mends the task files of a folder in place and prints what was done. FixFolder reads each file up
 * to a size limit, gets the mended bytes from FixTaskFile and saves them when something changed;
 * PrintFolderFix turns the collected TFileFix records into lines. A file whose read or save fails
 * with a TFileError or TSaveError does not stop the ones after it.
 */
#include "FolderFix.h"

#include "file/SafeSave.h"
#include "file/WholeFile.h"
#include "file/WritersLock.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"

#include <optional>
#include <ostream>

namespace {

// Passed files leave no record at all, while TooLarge ones get a note in unfixed.
enum class TRead { Done, Passed, TooLarge };

// Only a regular file: a FIFO put in its place must not hang the fix.
TRead ReadTaskFile(const std::filesystem::path& path, std::string& bytes) {
    try {
        bytes = ReadWholeFile(path.string(), kLargestFixedFile);
        return TRead::Done;
    } catch (const TFileTooLarge&) {
        return TRead::TooLarge;
    } catch (const TFileError&) {
        return TRead::Passed;
    }
}

std::string Place(const std::string& file, int line, int column = 0) {
    if (line == 0) {
        return file;
    }
    // Appended, where GCC 12's optimizer takes the concatenations for overlapping copies.
    std::string place = file;
    place += ':';
    place += std::to_string(line);
    if (column > 0) {
        place += ':';
        place += std::to_string(column);
    }
    return place;
}

} // namespace

std::vector<TFileFix> FixFolder(const std::filesystem::path& folder) {
    // Held from the first read to the last save, so that a second fixer reads what this one
    // saved, and finds nothing left to fix, rather than the old file again.
    const TWritersLock lock(folder);
    std::vector<TFileFix> files;
    for (std::string_view caption : kOperationCaptions) {
        const std::optional<std::string> taskFile = TaskFileFor(std::string(caption));
        std::string bytes;
        const TRead read = ReadTaskFile(folder / *taskFile, bytes);
        if (read == TRead::Passed) {
            continue;
        }
        TFileFix file{*taskFile, {}, {}, false, ""};
        if (read == TRead::TooLarge) {
            file.unfixed.push_back({0, "файл больше " +
                                           std::to_string(kLargestFixedFile / (1024 * 1024)) +
                                           " МБ: это не файл заданий, и он не исправлялся"});
            files.push_back(std::move(file));
            continue;
        }
        TTaskFileFix fixed = FixTaskFile(bytes);
        // Only the two lists are moved out; fixed.bytes stays whole for the save below.
        file.fixes = std::move(fixed.fixes);
        file.unfixed = std::move(fixed.unfixed);
        // A file with nothing but unfixed faults is not rewritten, so no version of it is made.
        if (!file.fixes.empty()) {
            try {
                SaveSafely(folder / *taskFile, fixed.bytes, TSaveOptions{TVersionReason::Fix, {}});
                // Reached only when SaveSafely returns. After a TSaveError the fixes stay listed
                // with saved false, and PrintFolderFix words them as not saved.
                file.saved = true;
            } catch (const TSaveError& error) {
                file.error = error.what();
            }
        }
        if (!file.fixes.empty() || !file.unfixed.empty()) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

void PrintFolderFix(std::ostream& out, const std::vector<TFileFix>& files,
                    const std::filesystem::path& shownFolder) {
    for (const TFileFix& file : files) {
        const std::string shown =
            shownFolder.empty() ? file.taskFile : (shownFolder / file.taskFile).string();
        const char* const done = file.saved ? ": исправлено: " : ": не сохранено: ";
        for (const TFix& fix : file.fixes) {
            out << Place(shown, fix.line) << done << fix.text << '\n';
        }
        for (const TFix& fix : file.unfixed) {
            out << Place(shown, fix.line, fix.column) << ": не исправлено: " << fix.text << '\n';
        }
        if (file.saved) {
            // With an empty shownFolder the path begins at kVersionsFolder, relative like the
            // shown file name.
            const std::filesystem::path versions = shownFolder / kVersionsFolder / file.taskFile;
            out << shown << ": сохранён исправленным, прежний файл — в " << versions.string()
                << "/\n";
        } else if (!file.error.empty()) {
            out << shown << ": исправления не сохранены: " << file.error << '\n';
        }
    }
}
