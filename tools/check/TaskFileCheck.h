#pragma once
#include "CheckResult.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TPictureCheck;
struct TByteFacts;

// Walks one task file level by level the way Start and Answer walk it, with the engine's reader
// and parsing, and notes every line that would stop or mislead a run.
class TTaskFileCheck {
public:
    // shownFolder: the folder as the teacher named it, empty for the working directory.
    TTaskFileCheck(std::filesystem::path folder, std::filesystem::path shownFolder,
                   std::string taskFile, std::string caption, TPictureCheck& pictures);

    TFileResult Run();

private:
    void CheckBytes(const TByteFacts& bytes);
    void ReadAllLines();
    TLevelResult CheckLevel(char digit, bool markersUnreadable);
    void ReportMissingMarker(TLevelResult& level) const;
    void ReportEmptySection(TLevelResult& level) const;
    void ReportOtherMarkers(TLevelResult& level) const;
    void ReportQuestionsAfterEnd(TLevelResult& level, int endLine) const;
    void CheckQuestion(TLevelResult& level, const std::string& line, int number) const;
    void CheckResultValue(TLevelResult& level, const std::string& line, int number,
                          std::int32_t first, std::int32_t second) const;
    void CheckPictures(TLevelResult& level, const std::vector<int>& questionLines);
    std::string Shown(const std::string& path) const;

    std::filesystem::path folder;
    std::filesystem::path shownFolder;
    std::string taskFile;
    std::string caption;
    TPictureCheck& pictures;
    TFileResult result;
    // Every line of the file as the program's reader returns them; line n is lines[n - 1].
    std::vector<std::string> lines;
};
