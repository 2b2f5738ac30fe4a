/*
 * Keeps replaced bytes as files whose names hold the whole record: TimeText and a reason's code
 * make up a name, and Parse turns it back into a TVersion, so there is no index to keep in step.
 * Keep and KeepCopy differ only in the fill they hand to Write, which names, fills and renames a
 * temporary and then prunes. List, NewName and Prune share ListIn's view of a folder, newest
 * first. Nothing here takes a lock, so the caller holds the writers' lock throughout.
 */
#include "file/Versions.h"

#include "file/FileError.h"
#include "file/RegularFile.h"
#include "file/SafeSave.h"
#include "file/TemporaryFile.h"
#include "file/WholeFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

struct TReasonName {
    TVersionReason reason;
    const char* code; // in the version's name
    const char* words;
};

// The codes are part of names on disk: were one changed, Parse would skip the versions that bear
// it, and they would be neither listed nor pruned. Each TVersionReason needs a row, since NameOf
// counts on finding one.
constexpr std::array<TReasonName, 7> kReasons{{
    {TVersionReason::Save, "save", "сохранение"},
    {TVersionReason::Fix, "fix", "исправление"},
    {TVersionReason::Picture, "picture", "замена картинки"},
    {TVersionReason::Discard, "discard", "не сохранять"},
    {TVersionReason::Import, "import", "импорт"},
    {TVersionReason::Foreign, "foreign", "чужое изменение"},
    {TVersionReason::Restore, "restore", "возврат версии"},
}};

const TReasonName& NameOf(TVersionReason reason) {
    return *std::find_if(kReasons.begin(), kReasons.end(),
                         [reason](const TReasonName& name) { return name.reason == reason; });
}

// "20270101-093000.123456789-fix"
constexpr std::size_t kTimeLength = 25;

bool Earlier(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The fixed width, zeros included, is what lets names sort by time: 5 ns is written .000000005,
// and the whole takes 8 + 1 + 6 + 1 + 9 = 25 characters, kTimeLength.
std::string TimeText(const std::timespec& when) {
    std::tm utc{};
    ::gmtime_r(&when.tv_sec, &utc);
    char text[kTimeLength + 8];
    const std::size_t date = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    std::snprintf(text + date, sizeof text - date, ".%09ld", static_cast<long>(when.tv_nsec));
    return text;
}

std::optional<TVersion> Parse(const fs::path& path) {
    const std::string name = path.filename().string();
    if (name.size() < kTimeLength + 2 || name[kTimeLength] != '-') {
        return std::nullopt;
    }
    std::tm utc{};
    long nanoseconds = 0;
    int used = 0;
    // The widths split digits that run together, 20270101 into 2027, 1 and 1. %n is not counted
    // among the 7, and used must come to 25, so a shorter field is refused.
    if (std::sscanf(name.c_str(), "%4d%2d%2d-%2d%2d%2d.%9ld%n", &utc.tm_year, &utc.tm_mon,
                    &utc.tm_mday, &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &nanoseconds,
                    &used) != 7 ||
        used != static_cast<int>(kTimeLength)) {
        return std::nullopt;
    }
    const std::string code = name.substr(kTimeLength + 1);
    const auto reason = std::find_if(kReasons.begin(), kReasons.end(),
                                     [&](const TReasonName& known) { return code == known.code; });
    if (reason == kReasons.end()) {
        return std::nullopt;
    }
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    return TVersion{path, {::timegm(&utc), nanoseconds}, reason->reason};
}

// The message says that the file was not replaced, so Keep and KeepCopy have to come before the
// replacement.
[[noreturn]] void NotKept(const fs::path& file, int error) {
    throw TSaveError(
        "прежний вид " + InQuotes(file.string()) +
            " не сохраняется как версия, поэтому файл не заменён: " + std::strerror(error),
        error);
}

// Puts the folder's new entry on the disk after a rename. A failure is not reported: the version
// is in place by then.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::string ReasonWords(TVersionReason reason) { return NameOf(reason).words; }

TVersions::TVersions(fs::path lessons) : lessons(std::move(lessons)) {}

fs::path TVersions::LessonsOf(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (folder.filename() == "ris") {
        return folder.has_parent_path() ? folder.parent_path() : fs::path(".");
    }
    return folder;
}

// Compares absolute, normal paths: with lessons /a, /a/ris/slog.plv gives ris/slog.plv, while
// /b/slog.plv gives ../b/slog.plv, which lies outside, and falls back to slog.plv, so that the
// folder stays under versions.
fs::path TVersions::FolderFor(const fs::path& file) const {
    std::error_code failed;
    const fs::path whole = fs::absolute(file, failed).lexically_normal();
    const fs::path home = fs::absolute(lessons, failed).lexically_normal();
    fs::path inside = whole.lexically_relative(home);
    if (failed || inside.empty() || *inside.begin() == "..") {
        inside = file.filename();
    }
    return lessons / kVersionsFolder / inside;
}

fs::path TVersions::NewName(const fs::path& folder, TVersionReason reason) {
    std::timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Later than every version kept, also when the clock went back or two saves share a tick.
    for (const TVersion& kept : ListIn(folder)) {
        // Only the newest is looked at, hence the break. If it is not earlier than now, the new
        // version gets its time plus one nanosecond: after 09:30:00.999999999 comes
        // 09:30:01.000000000.
        if (!Earlier(kept.replaced, now)) {
            now = kept.replaced;
            if (++now.tv_nsec == 1'000'000'000) {
                now.tv_nsec = 0;
                ++now.tv_sec;
            }
        }
        break;
    }
    return folder / (TimeText(now) + "-" + NameOf(reason).code);
}

TVersion TVersions::Keep(const fs::path& file, std::string_view bytes, TVersionReason reason,
                         mode_t mode) const {
    return Write(file, reason, mode, [&](TTemporaryFile& copy) { return copy.Write(bytes); });
}

TVersion TVersions::KeepCopy(const fs::path& file, int fd, TVersionReason reason,
                             mode_t mode) const {
    return Write(file, reason, mode, [&](TTemporaryFile& copy) {
        if (::lseek(fd, 0, SEEK_SET) < 0) {
            return errno;
        }
        // ReadBlocks returns 0 also when a block is refused, so a failed write has to be carried
        // out of the lambda here.
        int writeError = 0;
        const int readError = ReadBlocks(fd, [&](const char* block, std::size_t size) {
            writeError = copy.Write(std::string_view(block, size));
            return writeError == 0;
        });
        return readError != 0 ? readError : writeError;
    });
}

// Each step runs only when those before it gave 0, and the first errno goes to NotKept; the
// destructor of copy then removes the temporary.
TVersion TVersions::Write(const fs::path& file, TVersionReason reason, mode_t mode,
                          const std::function<int(TTemporaryFile&)>& fill) const {
    const fs::path folder = FolderFor(file);
    std::error_code failed;
    fs::create_directories(folder, failed);
    if (failed) {
        NotKept(file, failed.value());
    }
    const fs::path name = NewName(folder, reason);
    TTemporaryFile copy;
    int error = copy.Create(name, mode, false);
    if (error == 0) {
        error = fill(copy);
    }
    if (error == 0) {
        error = copy.Finish();
    }
    if (error == 0) {
        error = copy.RenameOver(name);
    }
    if (error != 0) {
        NotKept(file, error);
    }
    SyncFolder(folder);
    Prune(folder);
    return *Parse(name);
}

std::vector<TVersion> TVersions::List(const fs::path& file) const {
    return ListIn(FolderFor(file));
}

std::vector<TVersion> TVersions::ListIn(const fs::path& folder) {
    std::error_code failed;
    std::vector<TVersion> versions;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
        if (std::optional<TVersion> version = Parse(entry.path())) {
            versions.push_back(std::move(*version));
        }
    }
    std::sort(versions.begin(), versions.end(), [](const TVersion& a, const TVersion& b) {
        return a.path.filename() > b.path.filename();
    });
    return versions;
}

std::string TVersions::Read(const TVersion& version) {
    return ReadWholeFile(version.path.string(), std::int64_t{1} << 30);
}

// The bytes are in memory before the save begins: the version that the save adds may push this
// very one past kVersionsKept, and Prune would unlink it.
void TVersions::Restore(const fs::path& file, const TVersion& version) const {
    SaveSafely(file, Read(version), TSaveOptions{TVersionReason::Restore, {}});
}

void TVersions::Prune(const fs::path& folder) {
    const std::vector<TVersion> versions = ListIn(folder);
    for (std::size_t i = kVersionsKept; i < versions.size(); ++i) {
        ::unlink(versions[i].path.c_str());
    }
    // Only the holder of the writers' lock writes here: a hidden file is a temporary that a
    // stopped writer left.
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
        if (entry.path().filename().string().starts_with(".")) {
            ::unlink(entry.path().c_str());
        }
    }
}
