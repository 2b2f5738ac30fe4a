/*
 * Checks a task file held in memory by wrapping its bytes in a TTaskSource and running the
 * ordinary file check on it. An editor's text is first encoded as a save would encode it. The
 * characters lost on the way become findings, which a wrapping sink puts ahead of those of the
 * check itself.
 */
#include "TaskTextCheck.h"

#include "CannotHold.h"
#include "CheckSink.h"
#include "TaskFileCheck.h"
#include "TaskFileSave.h"
#include "TaskSource.h"
#include "TextPlace.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Hands the file's own first findings to the sink right after the file is started, the rest as
// they come.
class TFirstFindings : public TCheckSink {
public:
    // Keeps only a reference to next, which must outlive this object; the findings are owned.
    TFirstFindings(TCheckSink& next, std::vector<TFinding> first)
        : next(next), first(std::move(first)) {}

    // The early findings wait for this call because a finding must come after the start of the
    // file it belongs to.
    void FileStarted(const std::string& path, const std::string& title) override {
        next.FileStarted(path, title);
        for (const TFinding& finding : first) {
            next.Found(finding);
        }
    }
    void LevelStarted(const TLevelSummary& level) override { next.LevelStarted(level); }
    void Found(const TFinding& finding) override { next.Found(finding); }
    void FileDone(bool read) override { next.FileDone(read); }

private:
    TCheckSink& next;
    std::vector<TFinding> first;
};

} // namespace

// Searches the menu captions backwards, from file to caption; the first caption whose task file is
// the same string wins, so another spelling of the path throws.
std::string CaptionOf(const std::string& taskFile) {
    for (std::string_view caption : kOperationCaptions) {
        if (TaskFileFor(std::string(caption)) == taskFile) {
            return std::string(caption);
        }
    }
    throw std::invalid_argument("no operation reads " + taskFile);
}

void CheckTaskBytes(TPictureCheck& pictures, const std::string& taskFile, std::string_view bytes,
                    TCheckSink& sink) {
    TTaskFileCheck(TTaskSource(taskFile, bytes), {}, taskFile, CaptionOf(taskFile), pictures)
        .Run(sink);
}

void CheckTaskText(TPictureCheck& pictures, const std::string& taskFile, std::string_view text,
                   TCheckSink& sink) {
    std::vector<TUnencodable> unencodable;
    // This string must live until the check returns, since the source only views its bytes.
    const std::string bytes = TaskFileBytes(text, unencodable);
    std::vector<TFinding> first;
    for (const TUnencodable& character : unencodable) {
        // The place is looked up in the text as typed, not in bytes, where the character is gone
        // and the offsets have shifted.
        const TTextPlace place = PlaceOf(text, character.offset);
        first.emplace_back(TSeverity::Error, 0, place.line,
                           CannotHold(character.character) +
                               "; пока он в тексте, файл не сохранить",
                           place.column);
    }
    TFirstFindings withFirst(sink, std::move(first));
    CheckTaskBytes(pictures, taskFile, bytes, withFirst);
}
