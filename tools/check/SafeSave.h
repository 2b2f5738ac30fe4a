#pragma once
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>

// A file that could not be saved; what() says which and why, in words for the teacher. The file
// is then as it was before the save.
class TSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file at path with bytes so that whoever reads it, and whatever stops the save,
// finds either the old file whole or the new one whole: the bytes go to a temporary file beside
// it, which is flushed to the disk and renamed over it, and the folder is flushed after. The
// previous version is kept as "<path>.bak", replacing an older backup, so that one backup per file
// is all there is. A path that does not exist yet is made, with no backup. The file keeps its
// permissions. Refuses a path that is a link or anything but a regular file. Throws TSaveError;
// no temporary file is left behind then.
void SaveSafely(const std::filesystem::path& path, std::string_view bytes);

// The same, running beforeRename once the temporary files are written and flushed and before the
// first rename, where a failure must leave everything as it was: a seam for the tests.
void SaveSafely(const std::filesystem::path& path, std::string_view bytes,
                const std::function<void()>& beforeRename);

// "<path>.bak"
std::filesystem::path BackupPath(const std::filesystem::path& path);
