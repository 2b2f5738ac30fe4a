#pragma once
#include <string>

// Follows a task file's lines top to bottom as the program's reader finds its sections: each
// level's first marker opens a section that runs to the first empty line, and a marker met inside
// a section's run belongs to the innermost one. What the fixes need to know of every line: whether
// it is a question, and the sign its section is cut at.
class TSectionWalk {
public:
    // read: the line as the program reads it; level: MarkerLevel of it. Call before Follow.
    bool IsQuestion(const std::string& read, int level) const {
        return inRun && level == 0 && !read.empty();
    }
    void Follow(const std::string& read, int level, bool question);
    // An empty line was put before this one, or a Ctrl-Z ended the run.
    void EndRun() { inRun = false; }
    bool InRun() const { return inRun; }
    bool PreviousIsQuestion() const { return previousIsQuestion; }
    // Of the section's first question; empty while it has none.
    const std::string& Sign() const { return sign; }

private:
    static constexpr int kLevels = 3;
    bool found[kLevels] = {false, false, false};
    bool inRun = false;
    bool firstQuestion = false;
    bool previousIsQuestion = false;
    std::string sign;
};
