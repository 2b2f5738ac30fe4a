#pragma once
#include <filesystem>
#include <string_view>

// A fresh folder under the system's temporary folder for one fuzz process, removed when the
// process ends normally, so that the files a target writes never land anywhere else.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    // Makes the folder the working folder, for code that resolves relative paths ("ris/…").
    void Enter() const;
    // relative: a path inside the folder; replaces whatever was there, folder or file.
    void Write(const std::filesystem::path& relative, std::string_view bytes) const;

private:
    std::filesystem::path path;
};
