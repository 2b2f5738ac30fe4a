#pragma once
#include "file/RegularFile.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct archive;

// Reads a lesson pack, a zip archive, entry by entry through libarchive, and refuses it at the
// first thing a lessons folder cannot hold: a path that climbs out or is absolute, a link, a
// device, a name that is none of a lessons folder's, an entry twice, too many entries, an entry
// or a whole larger than the program reads (counted as the bytes inflate, so a bomb stops at the
// bound), an encrypted, truncated or damaged archive. Every refusal is a TPackError.
class TPackReader {
public:
    // Throws TPackError when the pack cannot be opened as a zip archive.
    explicit TPackReader(const std::filesystem::path& pack);
    ~TPackReader();
    TPackReader(const TPackReader&) = delete;
    TPackReader& operator=(const TPackReader&) = delete;

    // The next file's path in the lessons folder, "ris/slog.plv"; false past the last one.
    bool NextFile(std::string& name);
    // The file's next bytes, valid until the next call; empty at its end.
    std::string_view NextBytes();

private:
    [[noreturn]] void Refuse(const std::string& why) const;
    [[noreturn]] void RefuseDamaged() const;
    // The entry's path, checked; empty for the folder entry "ris/".
    std::string CheckedName(struct archive_entry* entry);

    std::string shown;
    TRegularFile file;
    archive* reader = nullptr;
    std::vector<char> block;
    std::set<std::string> names;
    std::size_t entries = 0;
    std::string current;
    std::int64_t currentBytes = 0;
    std::int64_t totalBytes = 0;
};
