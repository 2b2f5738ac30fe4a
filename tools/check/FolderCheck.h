#pragma once
#include <filesystem>
#include <string>

class TCheckSink;

// Checks a data folder as the program will meet it: the four task files and every picture their
// runs show, and the placeholder that blanks the boards between questions.
class TFolderCheck {
public:
    // shownFolder: the folder as the teacher named it, empty for the working directory.
    TFolderCheck(std::filesystem::path folder, std::filesystem::path shownFolder);

    void Run(TCheckSink& sink) const;

private:
    // False, said to the sink, when the program cannot read the data folder at all.
    bool CheckDataFolder(TCheckSink& sink, const std::string& shown) const;

    std::filesystem::path folder;
    std::filesystem::path shownFolder;
};
