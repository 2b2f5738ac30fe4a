#pragma once
#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder that becomes the working directory, since
// the quiz finds "ris/..." there; the old working directory comes back and the folder goes when
// this ends. The folder is open to other users, so a test may drop privileges inside it.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // Writes bytes exactly as given, making the folders on the way; path is relative to the folder.
    void Write(const std::string& path, const std::string& bytes) const;
    std::filesystem::path Path() const { return folder; }

private:
    std::filesystem::path folder;
    std::filesystem::path previous;
};
