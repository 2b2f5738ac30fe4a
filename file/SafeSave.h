#pragma once
#include "file/FileError.h"
#include "file/Versions.h"

#include <filesystem>
#include <functional>
#include <string_view>

struct TSaveOptions {
    // Why the file it replaces is kept as a version.
    TVersionReason reason = TVersionReason::Save;
    // Runs once the new bytes and the version are written and flushed, before the rename, where
    // a failure must leave everything as it was: a seam for the tests.
    std::function<void()> beforeRename{};
    // false for a file that is no lesson but the program's own, such as a draft of one, whose
    // older bytes nobody needs again.
    bool keepVersion = true;
    // The lessons folder whose writers' lock the save holds, for a file outside its ris; empty
    // for the one TVersions::LessonsOf finds.
    std::filesystem::path lessons{};
};

// Replaces the file at path with bytes so that whoever reads it, and whatever stops the save,
// finds either the old file whole or the new one whole: the bytes go to a temporary file beside
// it, which is flushed to the disk and renamed over it, and the folder is flushed after. The
// version it replaces is kept first (TVersions, in the lessons folder that holds path's ris), and
// the writers' lock of that folder is held throughout (TWritersLock, taken here unless this
// thread holds it). A path that does not exist yet is made. The file keeps its permissions.
//
// Refused, with the file left as it is: a file the user may not write (read-only), a symbolic
// link (one that leads out of the lessons folder is named with where it leads), anything but a
// regular file. Throws TSaveError, or TFileError when the folder is busy; no temporary file is
// left behind, and one that a stopped save left is removed.
void SaveSafely(const std::filesystem::path& path, std::string_view bytes,
                const TSaveOptions& options = {});
