#pragma once
#include <string>
#include <utility>

// What the checker finds, handed over as it is found: the command prints each finding at once,
// and the teacher's window lists them, so a file of any size costs no more memory than one line.

enum class TSeverity { Error, Warning };

// The file it is about comes with FileStarted.
struct TFinding {
    TFinding() = default;
    TFinding(TSeverity severity, char level, int line, std::string text, int column = 0,
             std::string picture = {})
        : severity(severity), level(level), line(line), text(std::move(text)), column(column),
          picture(std::move(picture)) {}

    TSeverity severity = TSeverity::Error;
    char level = 0; // '1'..'3'; 0: about the file as a whole
    int line = 0;   // 0: about the file or the level as a whole
    std::string text;
    // Of the character the finding is about, counted in characters from 1 as the line reads in
    // UTF-8 (in a task file, where every byte is one character, its byte from 1); 0: the line.
    int column = 0;
    // The picture the finding is about, as the program names it, "ris/3.jpg"; empty for none.
    std::string picture;
};

// A level as a run of Start and Ok meets it.
struct TLevelSummary {
    char digit = '1';
    bool found = false;
    int markerLine = 0;
    int questions = 0;
    std::string sign; // empty when the first question has none
};

// The calls come in this order: for each file FileStarted, the file's own findings, then for each
// of its levels LevelStarted and that level's findings, in line order, and FileDone. A file that
// fails to read part way through gets its own finding for that after the levels already begun.
class TCheckSink {
public:
    virtual ~TCheckSink() = default;
    // path: as the teacher reads it, the folder given on the command line and "ris/…"; title: what
    // the file is for.
    virtual void FileStarted(const std::string& path, const std::string& title) = 0;
    virtual void LevelStarted(const TLevelSummary& level) = 0;
    virtual void Found(const TFinding& finding) = 0;
    // read: the task file was read through; false for one missing or unreadable, and for pictures.
    virtual void FileDone(bool read) = 0;
};
