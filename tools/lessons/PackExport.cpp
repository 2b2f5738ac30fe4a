/*
 * Packs a lessons folder into a zip archive that gets its name only once it is complete.
 * ExportPack takes the list of names from PackFilesOf and passes each to TPackWriter, which
 * streams the file through libarchive; the archive's bytes come back through WriteToTemporary into
 * a TTemporaryFile. The order at the end matters: the archive is closed, the temporary file
 * finished, and only then linked to its name. Every failure leaves by an exception before that
 * link.
 */
#include "tools/lessons/PackExport.h"

#include "file/RegularFile.h"
#include "file/TemporaryFile.h"
#include "file/WholeFile.h"
#include "tools/lessons/PackError.h"
#include "tools/lessons/PackRules.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// 2000-01-01 00:00 UTC: the time of every entry, so that a pack depends on the files alone.
constexpr time_t kEntryTime = 946684800;

[[noreturn]] void Fail(const std::filesystem::path& pack, const std::string& why) {
    throw TPackError("Пакет уроков «" + pack.string() + "» не записан: " + why + ".");
}

struct TArchiveFree {
    void operator()(archive* writer) const { archive_write_free(writer); }
};
struct TEntryFree {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

// Called by libarchive with the temporary file as its client data. It must return the count of
// bytes written or -1; the error text set here is what Failed later reads back, so a full disk is
// named in the message.
la_ssize_t WriteToTemporary(archive* writer, void* temporary, const void* bytes, size_t size) {
    const int error =
        static_cast<TTemporaryFile*>(temporary)->Write({static_cast<const char*>(bytes), size});
    if (error != 0) {
        archive_set_error(writer, error, "%s", std::strerror(error));
        return -1;
    }
    return static_cast<la_ssize_t>(size);
}

class TPackWriter {
public:
    // The two null callbacks are for opening and closing: libarchive only writes to the temporary
    // file, and finishing it stays with ExportPack.
    TPackWriter(const std::filesystem::path& pack, TTemporaryFile& temporary)
        : pack(pack), writer(archive_write_new()) {
        if (!writer || archive_write_set_format_zip(writer.get()) != ARCHIVE_OK ||
            archive_write_zip_set_compression_deflate(writer.get()) != ARCHIVE_OK ||
            archive_write_open(writer.get(), &temporary, nullptr, WriteToTemporary, nullptr) !=
                ARCHIVE_OK) {
            Failed();
        }
    }

    void Add(const std::filesystem::path& lessons, const std::string& name) {
        const std::filesystem::path path = lessons / name;
        const TRegularFile file(path.string());
        if (!file.IsOpen()) {
            Fail(pack, "не удалось прочесть «" + path.string() +
                           "»: " + std::strerror(file.Error() != 0 ? file.Error() : EINVAL));
        }
        // What the import would refuse is not packed.
        if (file.Size() > LargestPackFile(name)) {
            Fail(pack, "файл «" + path.string() + "» больше, чем программа читает");
        }
        // Counted from the file's size before any of its bytes are packed, so the bound trips
        // ahead of the work. The sum runs over all Add calls.
        total += file.Size();
        if (total > kLargestPack) {
            Fail(pack, "файлы уроков вместе больше, чем пакет берёт");
        }
        // The header goes out before the data and carries the size, so the bytes that follow must
        // come to exactly file.Size(). The permissions are fixed, not taken from the file.
        const std::unique_ptr<archive_entry, TEntryFree> entry(archive_entry_new());
        archive_entry_set_pathname(entry.get(), name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), file.Size());
        archive_entry_set_mtime(entry.get(), kEntryTime, 0);
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK) {
            Failed();
        }
        // Bytes beyond the size in the header are never handed to the archive. If a file of 100
        // bytes has grown and comes as one block of 150, written becomes 150 and packed false
        // without a call to archive_write_data.
        std::int64_t written = 0;
        bool packed = true;
        const int error = ReadBlocks(file.Descriptor(), [&](const char* bytes, std::size_t size) {
            written += static_cast<std::int64_t>(size);
            packed = written <= file.Size() &&
                     archive_write_data(writer.get(), bytes, size) == static_cast<la_ssize_t>(size);
            return packed;
        });
        // A false packed has two causes. With written still within the size, the archive failed
        // and its own error is reported; with written past it, the file grew, which is left to the
        // last check.
        if (!packed && written <= file.Size()) {
            Failed();
        }
        if (error != 0) {
            Fail(pack, "не удалось прочесть «" + path.string() + "»: " + std::strerror(error));
        }
        // Catches both directions: a file that grew past its size and one that ended early, say 80
        // bytes of 100.
        if (written != file.Size()) {
            Fail(pack, "файл «" + path.string() + "» менялся, пока пакет писался");
        }
    }

    // Closing writes the zip's central directory, so a full disk can still show here, and a pack
    // without this step would be unreadable.
    void Close() {
        if (archive_write_close(writer.get()) != ARCHIVE_OK) {
            Failed();
        }
    }

private:
    [[noreturn]] void Failed() const {
        const char* why = archive_error_string(writer.get());
        Fail(pack, why != nullptr ? why : "архив не удалось записать");
    }

    std::filesystem::path pack;
    std::unique_ptr<archive, TArchiveFree> writer;
    std::int64_t total = 0;
};

} // namespace

std::vector<std::string> ExportPack(const std::filesystem::path& lessons,
                                    const std::filesystem::path& pack) {
    const std::vector<std::string> names = PackFilesOf(lessons);
    if (names.empty()) {
        Fail(pack, "в папке «" + lessons.string() + "» нет уроков, в её ris нет ни одного файла");
    }
    // Declared before the writer so that it is destroyed after it: freeing an archive left open by
    // an exception may close it, and that can still write through the callback into this file.
    TTemporaryFile temporary;
    if (const int error = temporary.Create(pack, 0644, true); error != 0) {
        Fail(pack, std::strerror(error));
    }
    TPackWriter writer(pack, temporary);
    for (const std::string& name : names) {
        writer.Add(lessons, name);
    }
    writer.Close();
    if (const int error = temporary.Finish(); error != 0) {
        Fail(pack, std::strerror(error));
    }
    // An existing pack is found out by the link itself, not by an earlier look, so a file that
    // appears while the pack is being written is kept too.
    if (const int error = temporary.LinkAs(pack); error != 0) {
        Fail(pack, error == EEXIST ? "такой файл уже есть, а прежние файлы пакет не заменяет"
                                   : std::strerror(error));
    }
    return names;
}
