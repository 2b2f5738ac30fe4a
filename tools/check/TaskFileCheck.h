#pragma once
#include "ByteFacts.h"
#include "CheckSink.h"
#include "LevelLayout.h"
#include "SectionCheck.h"
#include "TaskSource.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TPictureCheck;
class TTaskReader;

// Walks one task file level by level the way Start and Answer walk it, with the engine's reader
// and parsing, and hands every line that would stop or mislead a run to the sink as it is found.
// The file is read a line at a time, once: each level's findings wait until its summary is known,
// up to kBufferedFindings of them; a level with more is read once more on its own, so that memory
// stays bounded whatever the file holds.
class TTaskFileCheck {
public:
    // The file taskFile of folder. shownFolder: the folder as the teacher named it, empty for
    // the working directory.
    TTaskFileCheck(const std::filesystem::path& folder, std::filesystem::path shownFolder,
                   const std::string& taskFile, std::string caption, TPictureCheck& pictures);
    // The task file read from source, bytes in memory among them, reported as taskFile.
    TTaskFileCheck(TTaskSource source, std::filesystem::path shownFolder, std::string taskFile,
                   std::string caption, TPictureCheck& pictures);

    void Run(TCheckSink& sink);

    static constexpr std::size_t kBufferedFindings = 1000;

private:
    struct TLevelWalk {
        explicit TLevelWalk(char digit) : layout(digit) {}
        TLevelLayout layout;
        std::unique_ptr<TSectionCheck> section; // while the section is being read
        std::vector<TFinding> found;
        bool overflowed = false;
    };

    using TWalks = std::array<TLevelWalk, 3>;

    // The one pass over the file's lines; returns what its raw bytes tell, seen on the way.
    TByteFacts ReadLines(TWalks& walks);
    std::unique_ptr<TSectionCheck> SectionCheck(const TLevelLayout& layout,
                                                TSectionCheck::TEmit emit);
    // The marker's line: the section's check begins, its findings held until the level's end.
    void StartSection(TLevelWalk& walk);
    void DropFindings(TLevelWalk& walk);
    // The one walk in the middle of its section, when every other walk passes a line that begins
    // with a digit: then such a line is a question to it and nothing to the rest. nullptr when
    // another walk must look at such lines, or none is in its section.
    static TLevelWalk* SteadyWalk(TWalks& walks);
    void Walk(TLevelWalk& walk, int number, const std::string& line, const TTaskReader& reader);
    void Question(TLevelWalk& walk, int number, const std::string& line, const TTaskReader& reader);
    // A question of the steady walk, as the file's bytes; decoded into line only when the quick
    // reading declines it.
    void SteadyQuestion(TLevelWalk& walk, int number, std::string_view bytes, std::string& line,
                        TTaskReader& reader);
    void CheckBytes(TCheckSink& sink, const TByteFacts& bytes) const;
    // The raw bytes' findings, read on their own, when reading the lines failed before the end:
    // they come before the error, as they come before the levels' findings.
    void CheckBytesOfCutRead(TCheckSink& sink) const;
    void CheckLevel(TCheckSink& sink, const TLevelWalk& walk, const TByteFacts& bytes);
    void CheckSectionAgain(TCheckSink& sink, const TLevelLayout& layout);
    std::string Shown(const std::string& path) const;

    TTaskSource source;
    std::filesystem::path shownFolder;
    std::string taskFile;
    std::string caption;
    TPictureCheck& pictures;
};
