#pragma once
#include <filesystem>
#include <string_view>

struct TRgb;

// A fresh folder under the system's temporary folder that is the working folder while it lives,
// since the program finds "ris/..." there; the old working folder comes back and the folder goes
// when it ends. The folder is open to other users, so that a test may drop privileges inside it.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return folder; }
    // relative: a path inside the folder. Makes the folders on the way and puts a new file in
    // place of whatever stood there, as an editor saves: a reader holding the old file keeps it.
    void Write(const std::filesystem::path& relative, std::string_view bytes) const;
    // A picture of one colour as large as a cell, kCellSide x kCellSide.
    void WritePicture(const std::filesystem::path& relative, TRgb colour) const;
    // Copies a file from outside the folder, such as a committed fixture.
    void Copy(const std::filesystem::path& source, const std::filesystem::path& relative) const;

private:
    std::filesystem::path folder;
    std::filesystem::path previous;
};
