/*
 * Runs the checker on a folder or on one task file's contents and gathers its reports into
 * TCheckedFile values. Each check uses a sink of its own, which adds whatever arrives to the file
 * started last. FileStarted therefore has to come before any other call, and LevelStarted before
 * the findings meant for that level. HoldFirstFindings is a separate step on a finished result;
 * the check functions do not call it.
 */
#include "FolderFindings.h"

#include "tools/check/CheckSink.h"
#include "tools/check/FolderCheck.h"
#include "tools/check/PictureCheck.h"
#include "tools/check/TaskTextCheck.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Keeps what the checker hands over, grouped as it comes: a file, its own findings, its levels.
class TCollectingSink : public TCheckSink {
public:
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
    // A finding whose level was not started goes to the file's own list, so it is not lost.
    static std::vector<TFinding>& LevelOf(TCheckedFile& file, char digit) {
        for (TCheckedLevel& level : file.levels) {
            if (level.digit == digit) {
                return level.findings;
            }
        }
        return file.findings;
    }
};

// room is shared between calls and shrinks by what each list keeps. With room for 500 and lists of
// 300 and 400, the first keeps all and the second keeps 200 and counts the other 200 as not held.
void HoldFirst(std::vector<TFinding>& findings, std::size_t& room, TCheckedFile& file) {
    const std::size_t held = std::min(room, findings.size());
    for (auto finding = findings.begin() + static_cast<std::ptrdiff_t>(held);
         finding != findings.end(); ++finding) {
        ++(finding->severity == TSeverity::Error ? file.errorsNotHeld : file.warningsNotHeld);
    }
    // Cutting the list destroys the findings past held, so their severities are counted before
    // this.
    findings.resize(held);
    room -= held;
}

} // namespace

void HoldFirstFindings(TCheckedFile& file, std::size_t most) {
    HoldFirst(file.findings, most, file);
    for (TCheckedLevel& level : file.levels) {
        HoldFirst(level.findings, most, file);
    }
}

std::vector<TCheckedFile> CheckFolder(const fs::path& folder) {
    TCollectingSink sink;
    TFolderCheck(folder, {}).Run(sink);
    // The list is a member of the sink, so without std::move it would be copied on return.
    return std::move(sink.files);
}

// The call inside goes to the checker's overload, told apart by its arguments, and not back to
// this function.
TCheckedFile CheckTaskBytes(const fs::path& folder, const std::string& taskFile,
                            const std::string& bytes) {
    TPictureCheck pictures(folder);
    TCollectingSink sink;
    ::CheckTaskBytes(pictures, taskFile, bytes, sink);
    // front() relies on the check having started a file.
    return std::move(sink.files.front());
}

TCheckedFile CheckTaskText(const fs::path& folder, const std::string& taskFile,
                           const std::string& text) {
    TPictureCheck pictures(folder);
    TCollectingSink sink;
    ::CheckTaskText(pictures, taskFile, text, sink);
    return std::move(sink.files.front());
}
