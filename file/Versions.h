#pragma once
#include "file/TemporaryFile.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The versions of a lessons folder's files: every version that a save, a fix, a new picture or a
// brought-back version replaces is kept, the last kVersionsKept of each file, in
// "<lessons>/versions/<the file's path in the folder>/", beside the data folder ris and never in
// it, so that neither the program nor the checker takes a version for a lesson. A version's name
// is the time it was replaced, in UTC to the nanosecond, and why: "20270101-093000.123456789-fix";
// names sort by time and never repeat, also for two saves in one second.
// Changing the versions is for the holder of the folder's TWritersLock.

inline constexpr const char* kVersionsFolder = "versions";
inline constexpr std::size_t kVersionsKept = 20;

enum class TVersionReason { Save, Fix, Picture, Discard, Import, Foreign, Restore };

// «сохранение», «исправление», «замена картинки», «не сохранять», «импорт», «чужое изменение»,
// «возврат версии».
std::string ReasonWords(TVersionReason reason);

struct TVersion {
    std::filesystem::path path; // the version's own file
    std::timespec replaced{};   // when it stopped being the file
    TVersionReason reason = TVersionReason::Save;
};

class TVersions {
public:
    // lessons: the folder that holds ris.
    explicit TVersions(std::filesystem::path lessons);

    // The lessons folder of a file: the folder that holds its ris, or its own folder when it is
    // in no folder named ris.
    static std::filesystem::path LessonsOf(const std::filesystem::path& file);

    // Keeps bytes as the newest version of file, a path in the lessons folder ("ris/slog.plv",
    // or the whole path), and removes those past kVersionsKept. Throws TSaveError.
    TVersion Keep(const std::filesystem::path& file, std::string_view bytes, TVersionReason reason,
                  mode_t mode = 0644) const;
    // The same for the bytes of fd from its start, as a save keeps the file it replaces; copied,
    // not linked, since a memory stick's file system has no hard links.
    TVersion KeepCopy(const std::filesystem::path& file, int fd, TVersionReason reason,
                      mode_t mode) const;
    // Newest first.
    std::vector<TVersion> List(const std::filesystem::path& file) const;
    // The version's bytes. Throws TFileError.
    static std::string Read(const TVersion& version);
    // Saves the version as the file again with SaveSafely, which keeps the file it replaces as a
    // version too (TVersionReason::Restore). Throws TSaveError.
    void Restore(const std::filesystem::path& file, const TVersion& version) const;

    // "<lessons>/versions/ris/slog.plv"
    std::filesystem::path FolderFor(const std::filesystem::path& file) const;

private:
    TVersion Write(const std::filesystem::path& file, TVersionReason reason, mode_t mode,
                   const std::function<int(TTemporaryFile&)>& fill) const;
    static std::vector<TVersion> ListIn(const std::filesystem::path& folder);
    static std::filesystem::path NewName(const std::filesystem::path& folder,
                                         TVersionReason reason);
    static void Prune(const std::filesystem::path& folder);

    std::filesystem::path lessons;
};
