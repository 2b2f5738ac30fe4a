#pragma once
#include "CheckSink.h"

#include <iosfwd>
#include <optional>
#include <string>

// The numbered pictures that a level of `questions` questions shows, as the report names them
// after the level: "картинка 1.jpg", "картинки 1.jpg–5.jpg"; "" for no questions.
std::string PicturesShown(int questions);

// Prints what the checks find as they find it, one finding a line, grouped by file and level,
// and tells whether anything would stop or mislead a run.
class TReport : public TCheckSink {
public:
    // quiet: the findings alone, without headings and summary
    TReport(std::ostream& out, bool quiet);

    void FileStarted(const std::string& path, const std::string& title) override;
    void LevelStarted(const TLevelSummary& level) override;
    void Found(const TFinding& finding) override;
    void FileDone(bool read) override;

    // The summary line, after the last file.
    void Finish();
    bool HasErrors() const { return errors > 0; }

private:
    std::ostream& out;
    bool quiet;
    std::string indent;
    std::string path;
    // A level without its marker is named only when something is said about it.
    std::optional<TLevelSummary> unnamedLevel;
    int errors = 0;
    int warnings = 0;
    int files = 0;
    int levels = 0;
    int questions = 0;
};
