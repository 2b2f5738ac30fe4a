/*
 * FixFolder reads each task file whole, lets FixTaskFile work out the corrected bytes, and saves
 * them only when there is a fix. Each file with something to tell yields one record, and
 * PrintFolderFix turns the records into lines. A failed save is kept in its record, and the loop
 * goes on to the next file.
 */
#include "FolderFix.h"

#include "SafeSave.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The same limit in the type of st_size.
constexpr off_t kLargestFixed = kLargestFixedFile;

// Done means bytes holds the whole file. Passed makes the caller skip the file silently, and
// TooLarge makes it leave a note.
enum class TRead { Done, Passed, TooLarge };

// Only a regular file, and one opened without waiting: a FIFO put in its place must not hang.
TRead ReadTaskFile(const std::filesystem::path& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return TRead::Passed;
    }
    struct stat facts {};
    TRead read = TRead::Done;
    // The open descriptor is examined rather than the path, so the file judged is the file read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        read = TRead::Passed;
    } else if (facts.st_size > kLargestFixed) {
        read = TRead::TooLarge;
    }
    char block[64 * 1024];
    // The size is checked again here because the file may grow after fstat. Exactly 1048576 bytes
    // are accepted and one more is too large; bytes never exceeds the limit by more than one
    // block.
    while (read == TRead::Done) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Earlier blocks may already be in bytes. Passed keeps the caller from fixing and
            // saving such a partial text over the whole file.
            read = TRead::Passed;
        } else if (got == 0) {
            break;
        } else if (bytes.append(block, static_cast<std::size_t>(got)).size() >
                   static_cast<std::size_t>(kLargestFixed)) {
            read = TRead::TooLarge;
        }
    }
    ::close(fd);
    return read;
}

std::string Place(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

} // namespace

std::vector<TFileFix> FixFolder(const std::filesystem::path& folder) {
    std::vector<TFileFix> files;
    for (std::string_view caption : kOperationCaptions) {
        const std::optional<std::string> taskFile = TaskFileFor(std::string(caption));
        // Declared inside the loop because ReadTaskFile appends: each file must start with an
        // empty string.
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
        file.fixes = std::move(fixed.fixes);
        file.unfixed = std::move(fixed.unfixed);
        if (!file.fixes.empty()) {
            try {
                // Moving the two lists out of fixed left its bytes intact. If this throws, saved
                // stays false and the fixes are later printed as not saved.
                SaveSafely(folder / *taskFile, fixed.bytes);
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
            out << Place(shown, fix.line) << ": не исправлено: " << fix.text << '\n';
        }
        // A file with only unfixed faults was never saved and has no error, so it gets neither
        // closing line.
        if (file.saved) {
            out << shown << ": сохранён исправленным, прежний файл — " << shown << ".bak\n";
        } else if (!file.error.empty()) {
            out << shown << ": исправления не сохранены: " << file.error << '\n';
        }
    }
}
