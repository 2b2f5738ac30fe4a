#include "tools/lessons/PackImport.h"

#include "file/FileError.h"
#include "file/SafeSave.h"
#include "file/TemporaryFile.h"
#include "file/WholeFile.h"
#include "file/WritersLock.h"
#include "quiz/Rules.h"
#include "tools/check/FolderCheck.h"
#include "tools/lessons/PackError.h"
#include "tools/lessons/PackReader.h"
#include "tools/lessons/PackRules.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const fs::path& pack, const std::string& why) {
    throw TPackError("Пакет уроков «" + pack.filename().string() + "» не принят: " + why + ".");
}

bool SameBytes(const fs::path& path, const std::string& bytes, std::int64_t limit) {
    try {
        return ReadWholeFile(path.string(), limit) == bytes;
    } catch (const TFileError&) {
        return false;
    }
}

} // namespace

TPackImport::TPackImport(fs::path pack, fs::path lessons)
    : pack(std::move(pack)), lessons(std::move(lessons)) {}

TPackImport::~TPackImport() {
    if (!scratch.empty()) {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
}

void TPackImport::Unpack() {
    // Beside the lessons folder, so that it is on the same disk and a full disk shows here, before
    // anything is put in place; a missing parent, as in a new account, is made.
    const fs::path parent = fs::absolute(lessons).lexically_normal().parent_path();
    std::error_code failed;
    fs::create_directories(parent, failed);
    std::string name = (parent / ".tikvara-pack-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
        Fail(pack, "не удалось создать временную папку в «" + parent.string() +
                       "»: " + std::strerror(errno));
    }
    scratch = name;
    UnpackInto(scratch);
}

void TPackImport::UnpackInto(const fs::path& folder) {
    if (::mkdir((folder / kDataFolder).c_str(), 0755) != 0) {
        Fail(pack, std::string("не удалось создать временную папку: ") + std::strerror(errno));
    }
    TPackReader reader(pack);
    std::string name;
    while (reader.NextFile(name)) {
        const auto failed = [&](int error) {
            Fail(pack, "не удалось распаковать «" + name + "»: " + std::strerror(error));
        };
        TTemporaryFile out;
        if (const int error = out.Create(folder / name, 0644, true); error != 0) {
            failed(error);
        }
        for (std::string_view bytes = reader.NextBytes(); !bytes.empty();
             bytes = reader.NextBytes()) {
            if (const int error = out.Write(bytes); error != 0) {
                failed(error);
            }
        }
        // Not flushed: the folder is read back at once and removed after; what is taken is
        // flushed where it is put in place. The name given, never one replaced.
        if (const int error = out.LinkAs(folder / name); error != 0) {
            failed(error);
        }
        names.push_back(name);
    }
    if (names.empty()) {
        Fail(pack, "в нём нет ни одного файла уроков");
    }
}

void TPackImport::Check(TCheckSink& sink) const {
    TFolderCheck(scratch, pack.filename()).Run(sink);
}

std::vector<std::string> TPackImport::Take() {
    std::error_code failed;
    fs::create_directories(lessons / kDataFolder, failed);
    if (failed || ::access((lessons / kDataFolder).c_str(), W_OK) != 0) {
        Fail(pack, "в папку «" + (lessons / kDataFolder).string() +
                       "» нельзя писать: " + std::strerror(failed ? failed.value() : errno));
    }
    // A read-only file would stop the import half way; it stops it before anything is taken.
    for (const std::string& name : names) {
        if (fs::exists(fs::symlink_status(lessons / name)) &&
            ::access((lessons / name).c_str(), W_OK) != 0) {
            Fail(pack, "файл «" + (lessons / name).string() +
                           "» нельзя заменить: " + std::strerror(errno));
        }
    }
    const TWritersLock lock(lessons);
    std::vector<std::string> taken;
    for (const std::string& name : names) {
        const std::int64_t limit = LargestPackFile(name);
        const std::string bytes = ReadWholeFile((scratch / name).string(), limit);
        if (SameBytes(lessons / name, bytes, limit)) {
            continue;
        }
        TSaveOptions options;
        options.reason = TVersionReason::Import;
        SaveSafely(lessons / name, bytes, options);
        taken.push_back(name);
    }
    return taken;
}
