#pragma once
#include "ByteFacts.h"
#include "file/FileKind.h"

#include <optional>
#include <string>
#include <string_view>

class TTaskReader;

// Where the checker reads a task file from: its file in the data folder, or bytes in memory that
// stand for it, so that the teacher's window checks the text being typed without writing it
// anywhere.
class TTaskSource {
public:
    explicit TTaskSource(std::string path);
    // The bytes are not copied: they must stay in place while the source is used.
    TTaskSource(std::string path, std::string_view bytes);

    // Bytes in memory are a regular file of their size.
    TFileKind Kind() const;
    // Throws TTaskFileError as TTaskReader::Open does.
    void Open(TTaskReader& reader) const;
    // What the raw bytes tell, read on their own.
    TByteFacts ScanBytes() const;
    // The whole file, up to kLargestFixedFile; empty for one that cannot be read or is longer.
    std::string Bytes() const;

private:
    std::string path;
    std::optional<std::string_view> bytes;
};
