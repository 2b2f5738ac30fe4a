#pragma once
#include "tools/check/CheckSink.h"

#include <string>
#include <vector>

// A sink that keeps every call as an event, for tests that look at what the checker said and in
// which order.

struct TEvent {
    std::string file;
    char level = 0; // of a finding; 'L' for a LevelStarted
    int line = 0;
    std::string text;
    TLevelSummary summary;
    int column = 0;
    std::string picture;
};

class TRecordingSink : public TCheckSink {
public:
    void FileStarted(const std::string& path, const std::string&) override { file = path; }
    void LevelStarted(const TLevelSummary& level) override {
        events.push_back({file, 'L', 0, {}, level, 0, {}});
    }
    void Found(const TFinding& finding) override {
        events.push_back(
            {file, finding.level, finding.line, finding.text, {}, finding.column, finding.picture});
    }
    void FileDone(bool) override {}

    // The events of one task file's level, its LevelStarted first.
    std::vector<TEvent> Level(const std::string& path, char digit) const {
        std::vector<TEvent> level;
        for (const TEvent& event : events) {
            if (event.file == path &&
                (event.level == digit || (event.level == 'L' && event.summary.digit == digit))) {
                level.push_back(event);
            }
        }
        return level;
    }

    std::string file;
    std::vector<TEvent> events;
};
