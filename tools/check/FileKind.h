#pragma once
#include <cstdint>
#include <string>

// What a path names, as the program's test for a file sees it: the program reads regular files
// only, and takes anything else for a file that is not there.
struct TFileKind {
    enum class TKind { Missing, Regular, Other, NoAccess };
    TKind kind = TKind::Missing;
    std::string word; // Other: what it is, «канал», «папка»…; NoAccess: the system's words
    std::int64_t bytes = 0; // Regular: its size
};

inline const std::string kFolderWord = "папка";

// Follows symbolic links, as opening the file does.
TFileKind FileKindOf(const std::string& path);

// A regular file opened for reading without waiting, so that a FIFO put in its place cannot hang
// the check; closed when this ends. Anything else is not opened.
class TRegularFile {
public:
    explicit TRegularFile(const std::string& path);
    ~TRegularFile();
    TRegularFile(const TRegularFile&) = delete;
    TRegularFile& operator=(const TRegularFile&) = delete;

    bool IsOpen() const { return file >= 0; }
    int Descriptor() const { return file; }
    std::int64_t Size() const { return size; } // when it was opened

private:
    int file = -1;
    std::int64_t size = 0;
};
