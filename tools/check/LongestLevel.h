#pragma once
#include "CheckSink.h"

#include <cstdint>
#include <functional>
#include <string>

class TPictureCheck;

// Passes what the task files' checks find on to the report and keeps the longest level of them
// all: the numbered pictures past what it shows are pictures that no child will ever see.
class TLongestLevel : public TCheckSink {
public:
    explicit TLongestLevel(TCheckSink& next) : next(next) {}

    void FileStarted(const std::string& path, const std::string& title) override;
    void LevelStarted(const TLevelSummary& level) override;
    void Found(const TFinding& finding) override { next.Found(finding); }
    void FileDone(bool read) override;

    // After the task files: warns of each run of numbered pictures that no level reaches, under
    // a heading of its own, once every task file was read through; nothing when all are reached.
    // shown: a path as the teacher reads it.
    using TShown = std::function<std::string(const std::string& path)>;
    void ReportUnreached(const TPictureCheck& pictures, const TShown& shown);

private:
    TCheckSink& next;
    bool allRead = true;
    std::string file;
    std::string longestFile;
    char longestDigit = 0;
    int longest = 0;
};
