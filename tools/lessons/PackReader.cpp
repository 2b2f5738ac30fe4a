/*
 * Walks a zip archive and gives out only entries whose names and sizes a lessons folder allows.
 * The caller alternates two steps: NextFile moves to the next entry and has CheckedName judge its
 * header, then NextBytes is called until it returns an empty view. Headers are judged before any
 * data is inflated, and sizes are counted again as the data comes out. The names seen, the entry
 * count and the total of bytes last for the whole pack, while current and currentBytes start anew
 * with each file.
 */
#include "tools/lessons/PackReader.h"

#include "file/FileKind.h"
#include "quiz/Cp1251.h"
#include "quiz/Rules.h"
#include "tools/lessons/PackError.h"
#include "tools/lessons/PackRules.h"

#include <archive.h>
#include <archive_entry.h>
#include <cstring>
#include <sys/stat.h>

namespace {

// Serves both as the size of libarchive's reads from the descriptor and as the most inflated bytes
// one NextBytes gives.
constexpr std::size_t kBlockBytes = 64 * 1024;

// Shifting by 20 divides by 1048576 and rounds down: 67108864 bytes read as 64.
std::string Mebibytes(std::int64_t bytes) { return std::to_string(bytes >> 20) + " МиБ"; }

// Compares whole components, so "ris/../a" climbs out and "ris/a..b" does not. It does not resolve
// the path: "ris/../ris/1.jpg" counts as climbing too.
bool ClimbsOut(std::string_view path) {
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        if (path.substr(0, slash) == "..") {
            return true;
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return false;
}

// A name as a message quotes it: one that is not UTF-8 with its other bytes shown as "?".
std::string Shown(const std::string& name) {
    if (TCp1251::IsUtf8(name)) {
        return name;
    }
    std::string shown = name;
    for (char& c : shown) {
        c = static_cast<unsigned char>(c) < 0x80 ? c : '?';
    }
    return shown;
}

// Zip archives usually end a folder's name with a slash; the bare name is taken as well.
bool IsDataFolderEntry(std::string_view path) {
    return path == kDataFolder || path == kDataFolder + "/";
}

} // namespace

TPackReader::TPackReader(const std::filesystem::path& pack)
    : shown(pack.filename().string()), file(pack.string()), block(kBlockBytes) {
    // Asked before IsOpen, so that a folder or a device is named as such and not reported as a
    // failure to open.
    if (file.NotRegular()) {
        Refuse("это не обычный файл, а " + KindWord(file.Found()));
    }
    if (!file.IsOpen()) {
        Refuse(std::string("не удалось открыть: ") + std::strerror(file.Error()));
    }
    reader = archive_read_new();
    if (reader == nullptr) {
        throw std::bad_alloc();
    }
    // Only zip is enabled, so libarchive recognises no other archive format.
    archive_read_support_format_zip(reader);
    if (archive_read_open_fd(reader, file.Descriptor(), kBlockBytes) != ARCHIVE_OK) {
        // The destructor does not run for a constructor that throws.
        archive_read_free(reader);
        reader = nullptr;
        Refuse("это не архив zip, или он повреждён");
    }
}

TPackReader::~TPackReader() {
    if (reader != nullptr) {
        archive_read_free(reader);
    }
}

void TPackReader::Refuse(const std::string& why) const {
    throw TPackError("Пакет уроков «" + shown + "» не принят: " + why + ".");
}

void TPackReader::RefuseDamaged() const { Refuse("архив повреждён или обрезан"); }

std::string TPackReader::CheckedName(archive_entry* entry) {
    const char* raw = archive_entry_pathname(entry);
    // A missing name becomes an empty one, which is no pack file name and is refused below. The
    // empty result therefore stands for the "ris" folder alone.
    const std::string name = raw == nullptr ? "" : raw;
    const std::string quoted = "«" + Shown(name) + "»";
    const mode_t type = archive_entry_filetype(entry);
    // A hard link is told by its target, not by the file type, hence the two tests.
    if (type == AE_IFLNK || archive_entry_hardlink(entry) != nullptr) {
        Refuse("в нём ссылка " + quoted + ", а в папке уроков ссылок не бывает");
    }
    if (type != AE_IFREG && type != AE_IFDIR) {
        const std::string word = KindWord(type);
        Refuse("в нём " + (word.empty() ? std::string("особый файл") : word) + " " + quoted +
               ", а в папке уроков только файлы");
    }
    if (name.starts_with("/")) {
        Refuse("в нём путь от корня " + quoted + ", а пути в пакете идут от папки уроков");
    }
    if (ClimbsOut(name)) {
        Refuse("в нём путь " + quoted + ", который выходит из папки уроков");
    }
    // Returns before names is touched, so a second "ris/" is not a duplicate; it still counts as
    // an entry in NextFile.
    if (type == AE_IFDIR && IsDataFolderEntry(name)) {
        return "";
    }
    // Any other folder is refused, even one with an allowed name such as "ris/1.jpg".
    if (type == AE_IFDIR || !IsPackFileName(name)) {
        Refuse("в нём " + quoted +
               ", а в папке уроков бывают только ris/slog.plv, ris/vuch.plv, ris/umnog.plv, "
               "ris/delen.plv, ris/icon.jpg и картинки ris/1.jpg–ris/" +
               std::to_string(kMostPictureNumber) + ".jpg");
    }
    if (archive_entry_is_encrypted(entry)) {
        Refuse("файл " + quoted + " в нём зашифрован");
    }
    if (!names.insert(name).second) {
        Refuse("файл " + quoted + " в нём дважды");
    }
    // An early refusal by the size the header states. The header may give none or a wrong one, so
    // NextBytes counts the real bytes.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > LargestPackFile(name)) {
        Refuse("файл " + quoted + " в нём больше " + Mebibytes(LargestPackFile(name)) +
               ", а программа таких не читает");
    }
    return name;
}

bool TPackReader::NextFile(std::string& name) {
    for (;;) {
        archive_entry* entry = nullptr;
        const int result = archive_read_next_header(reader, &entry);
        if (result == ARCHIVE_EOF) {
            return false;
        }
        // Takes libarchive's warnings for damage too: only a plain ARCHIVE_OK goes on.
        if (result != ARCHIVE_OK) {
            RefuseDamaged();
        }
        // Counted before the name is checked, folder entries included: the bound is 1 + 4 + 1 +
        // 1000 = 1006, and the 1007th entry is refused.
        if (++entries > kMostPackEntries) {
            Refuse("в нём больше " + std::to_string(kMostPackEntries) +
                   " файлов, а столько в папке уроков не бывает");
        }
        name = CheckedName(entry);
        // An empty name is the "ris" folder, which has nothing to unpack, so the loop goes on to
        // the next entry.
        if (!name.empty()) {
            current = name;
            currentBytes = 0;
            return true;
        }
    }
}

// Each call overwrites block, which the returned view points into. At the end of the entry read is
// 0 and the view is empty, which is the caller's sign to stop.
std::string_view TPackReader::NextBytes() {
    const la_ssize_t read = archive_read_data(reader, block.data(), block.size());
    if (read < 0) {
        RefuseDamaged();
    }
    currentBytes += read;
    totalBytes += read;
    // Counted as the bytes come out of the inflater: a bomb stops here, a block past the bound.
    if (currentBytes > LargestPackFile(current)) {
        Refuse("файл «" + current + "» в нём больше " + Mebibytes(LargestPackFile(current)) +
               ", а программа таких не читает");
    }
    // A file of exactly the bound passes and one more byte refuses; the throw comes before the
    // block that crossed it is handed out.
    if (totalBytes > kLargestPack) {
        Refuse("файлы в нём вместе больше " + Mebibytes(kLargestPack) +
               ", а папка уроков столько не берёт");
    }
    return {block.data(), static_cast<std::size_t>(read)};
}
