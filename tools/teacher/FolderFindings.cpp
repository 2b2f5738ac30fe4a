/*
 * Runs the checker and keeps its findings as data for the window. TCollectingSink receives the
 * checker's calls and builds the list of files, each with its levels. CheckFolder examines a
 * folder as it stands; CheckTaskBytes writes unsaved bytes to a scratch folder and checks them
 * there, with the pictures of the real folder.
 */
#include "FolderFindings.h"

#include "quiz/Rules.h"
#include "quiz/Texts.h"
#include "tools/check/CheckSink.h"
#include "tools/check/FolderCheck.h"
#include "tools/check/PictureCheck.h"
#include "tools/check/TaskFileCheck.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Keeps what the checker hands over, grouped as it comes: a file, its own findings, its levels.
class TCollectingSink : public TCheckSink {
public:
    // Opens the entry that the other calls fill through files.back(), so it must come before them
    // for each file.
    void FileStarted(const std::string& path, const std::string& title) override {
        files.push_back({path, title, false, {}, {}});
    }
    void LevelStarted(const TLevelSummary& level) override {
        files.back().levels.push_back({level, {}});
    }
    void Found(const TFinding& finding) override {
        TCheckedFile& file = files.back();
        (finding.level == 0 ? file.findings : LevelOf(file, finding.level)).push_back(finding);
    }
    void FileDone(bool read) override { files.back().read = read; }

    std::vector<TCheckedFile> files;

private:
    // A finding for a level that was not started goes to the file's own list, so it is not lost.
    static std::vector<TFinding>& LevelOf(TCheckedFile& file, char digit) {
        for (TCheckedLevel& level : file.levels) {
            if (level.digit == digit) {
                return level.findings;
            }
        }
        return file.findings;
    }
};

// Inverts TaskFileFor by trying each caption, so the pairing of captions and files is kept in one
// place.
std::string CaptionOf(const std::string& taskFile) {
    for (std::string_view caption : kOperationCaptions) {
        if (TaskFileFor(std::string(caption)) == taskFile) {
            return std::string(caption);
        }
    }
    throw std::invalid_argument("no operation reads " + taskFile);
}

// Where the editor's text is checked as it would be saved, apart from the teacher's own file.
class TScratchFolder {
public:
    TScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tikvara-teacher-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so pattern is the real path only after this
        // call.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(),
                                    "не удалось создать временную папку для проверки");
        }
        path = pattern;
    }
    ~TScratchFolder() {
        std::error_code failed;
        // A destructor must not throw, so a failed removal is ignored.
        fs::remove_all(path, failed);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    fs::path path;
};

} // namespace

std::vector<TCheckedFile> CheckFolder(const fs::path& folder) {
    TCollectingSink sink;
    TFolderCheck(folder, {}).Run(sink);
    // A member is not moved out by a plain return; without the move the whole list would be
    // copied.
    return std::move(sink.files);
}

TCheckedFile CheckTaskBytes(const fs::path& folder, const std::string& taskFile,
                            const std::string& bytes) {
    TScratchFolder scratch;
    fs::create_directory(scratch.path / kDataFolder);
    // The stream is a temporary: it closes at the end of this statement, so the bytes are written
    // out before the check opens the file.
    std::ofstream(scratch.path / taskFile, std::ios::binary) << bytes;
    TPictureCheck pictures(folder);
    TCollectingSink sink;
    TTaskFileCheck(scratch.path, {}, taskFile, CaptionOf(taskFile), pictures).Run(sink);
    return std::move(sink.files.front());
}
