#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

// A new hidden file beside the one it will become, on the same file system so that a rename
// puts it in place in one step: ".<name>.tmp-<8 hex digits>", made with O_EXCL so that it is
// nobody else's. It is removed when this ends unless it was put in place. Every step returns 0 or
// the errno of the call that failed, so that each user words its own message.
class TTemporaryFile {
public:
    TTemporaryFile() = default;
    ~TTemporaryFile();
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    // mode: the permissions it gets, as far as the file system keeps them; the umask applies
    // only to newFileMode's files, as to any editor's new file.
    int Create(const std::filesystem::path& target, mode_t mode, bool newFile) noexcept;
    int Write(std::string_view bytes) noexcept;
    // Flushed to the disk and closed, so that once in place the name never shows an empty file.
    int Finish() noexcept;
    // Renamed over to, which it replaces.
    int RenameOver(const std::filesystem::path& to) noexcept;
    // Given the name to, unless something has that name already (EEXIST): nothing is replaced.
    int LinkAs(const std::filesystem::path& to) noexcept;
    const std::filesystem::path& Path() const { return path; }

    // Whether entry, a name in a folder, is a temporary made for the file named name.
    static bool IsTemporaryOf(std::string_view entry, std::string_view name);
    // Removes what writers that were stopped left beside target. Only for a caller that holds
    // the writers' lock of the folder, so that no temporary removed is still being written.
    static void RemoveLeftOver(const std::filesystem::path& target) noexcept;

private:
    std::filesystem::path path;
    int fd = -1;
};
