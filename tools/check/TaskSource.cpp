#include "TaskSource.h"

#include "ByteScan.h"
#include "FolderFix.h"
#include "file/WholeFile.h"
#include "quiz/TaskReader.h"

#include <utility>

TTaskSource::TTaskSource(std::string path) : path(std::move(path)) {}

TTaskSource::TTaskSource(std::string path, std::string_view bytes)
    : path(std::move(path)), bytes(bytes) {}

TFileKind TTaskSource::Kind() const {
    if (!bytes) {
        return FileKindOf(path);
    }
    TFileKind kind;
    kind.kind = TFileKind::TKind::Regular;
    kind.bytes = static_cast<std::int64_t>(bytes->size());
    return kind;
}

void TTaskSource::Open(TTaskReader& reader) const {
    if (bytes) {
        reader.OpenBytes(*bytes);
    } else {
        reader.Open(path);
    }
}

TByteFacts TTaskSource::ScanBytes() const {
    if (!bytes) {
        return ::ScanBytes(path);
    }
    TByteScan scan;
    scan.Feed(bytes->data(), bytes->size());
    return scan.Facts();
}

std::string TTaskSource::Bytes() const {
    if (bytes) {
        return std::string(*bytes);
    }
    // Through the file unit, so that a FIFO put in the file's place since the check began cannot
    // hang it; no larger than --fix would take.
    try {
        return ReadWholeFile(path, kLargestFixedFile);
    } catch (const TFileError&) {
        return {};
    }
}
