#include "quiz/TaskReader.h"

#include "quiz/Errors.h"
#include "quiz/LineBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

using namespace NLineBytes;

namespace {

constexpr std::string_view kMarkerSign = "\u2116"; // "№"
constexpr char kMarkerFirstByte = '\xB9';          // "№" in CP1251
// A line that grows past this, or past half the limit, is measured ahead and given room for the
// whole of it at once, since growing by doubling would hold up to twice the line, and three
// times while it moves.
constexpr std::size_t kMeasureAheadFrom = 1024 * 1024;

[[noreturn]] void ThrowFileError(int error) { throw TTaskFileError(std::strerror(error)); }

[[noreturn]] void ThrowNotRegular(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(path, failed);
    const std::string shown = failed ? path : full.lexically_normal().string();
    throw TTaskFileError("Cannot open file \"" + shown + "\". Not a regular file");
}

} // namespace

TTaskReader::TTaskReader(std::size_t lineLimit)
    : lineLimit(std::max<std::size_t>(lineLimit, 1)),
      measureAheadFrom(std::min(kMeasureAheadFrom, this->lineLimit / 2)) {}

TTaskReader::~TTaskReader() { Close(); }

void TTaskReader::Close() noexcept {
    source.Close();
    pos = 0;
    length = 0;
    fileSize = 0;
    readOffset = 0;
    endOfFile = false;
    skipping = false;
    pendingError = 0;
    taken = 0;
    cut = false;
}

void TTaskReader::Open(const std::string& path) {
    Close();
    MakeBlock();
    TRegularFile opened(path);
    if (!opened.IsOpen()) {
        if (opened.NotRegular()) {
            ThrowNotRegular(path);
        }
        ThrowFileError(opened.Error());
    }
    source.Open(std::move(opened));
    Start();
}

void TTaskReader::OpenBytes(std::string_view bytes) {
    Close();
    MakeBlock();
    source.Open(bytes);
    Start();
}

void TTaskReader::MakeBlock() {
    if (!block) {
        try {
            // One byte more, for the NUL that NextBytes promises after a last line.
            block = std::make_unique_for_overwrite<char[]>(kBlockSize + 1);
        } catch (const std::bad_alloc&) {
            ThrowFileError(ENOMEM);
        }
    }
}

void TTaskReader::Start() noexcept {
    fileSize = source.Size();
    // Reading ahead lets AtEnd answer without a read of its own, also for an empty file.
    pendingError = ReadBlock(false);
}

bool TTaskReader::AtEnd() const { return !source.IsOpen() || (pos == length && endOfFile); }

int TTaskReader::ReadBlock(bool overHoles) noexcept {
    const ssize_t got = source.Read(block.get(), kBlockSize);
    if (got < 0) {
        return static_cast<int>(-got);
    }
    readOffset += got;
    // The kernel's own files, /proc/self/pagemap among them, say they are empty and then read on
    // for hundreds of gigabytes: what lies past the size is not the file's. The first read is
    // still made, so that a file that cannot be read says so.
    const off_t past = std::clamp<off_t>(readOffset - fileSize, 0, got);
    pos = 0;
    length = static_cast<std::size_t>(got - past);
    endOfFile = got == 0 || readOffset >= fileSize;
    block[length] = '\0';
    if (watch && length > 0) {
        watch(std::string_view(block.get(), length));
    }
    if (overHoles && !endOfFile && AllZero(block.get(), length)) {
        SkipHole();
    }
    return 0;
}

void TTaskReader::SkipHole() noexcept {
    // A hole in a sparse file reads as NUL bytes, which end no line, begin no marker and are no
    // Ctrl-Z: where bytes are only passed over, the file system's own map skips them at once.
    readOffset = source.SkipHole(readOffset);
    endOfFile = readOffset >= fileSize;
}

bool TTaskReader::Fill(bool overHoles) {
    int error = std::exchange(pendingError, 0);
    if (error == 0 && !endOfFile) {
        error = ReadBlock(overHoles);
    }
    if (error != 0) {
        ThrowFileError(error);
    }
    return pos < length;
}

int TTaskReader::SkipAfterCtrlZ() noexcept {
    for (;;) {
        if (pos == length) {
            if (endOfFile) {
                skipping = false;
                return 0;
            }
            if (const int error = ReadBlock(true)) {
                return error;
            }
            continue;
        }
        const char* start = block.get() + pos;
        const std::size_t left = length - pos;
        const char* lineEnd = Find(start, '\n', left);
        const std::size_t span = lineEnd ? static_cast<std::size_t>(lineEnd - start) : left;
        if (const char* ctrlZ = Find(start, kCtrlZ, span)) {
            // A further Ctrl-Z is left to begin the next line.
            pos += static_cast<std::size_t>(ctrlZ - start);
            skipping = false;
            return 0;
        }
        pos += span;
        if (lineEnd) {
            ++pos;
            skipping = false;
            return 0;
        }
    }
}

void TTaskReader::FinishLine() noexcept {
    int error = 0;
    if (skipping) {
        error = SkipAfterCtrlZ();
    }
    if (error == 0 && pos == length && !endOfFile) {
        error = ReadBlock(false);
    }
    pendingError = error;
}

void TTaskReader::Take(std::string& line, const char* bytes, std::size_t size, std::size_t limit) {
    if (cut) {
        return;
    }
    if (size > limit - taken) {
        cut = true;
        size = limit - taken;
    }
    if (raw) {
        line.append(bytes, size);
    } else {
        codec.Append(line, std::string_view(bytes, size));
    }
    taken += size;
}

void TTaskReader::TakeWithoutCr(std::string& line, const char* bytes, std::size_t size,
                                std::size_t limit) {
    ForEachWithoutCr(bytes, size, [&](const char* piece, std::size_t pieceSize) {
        Take(line, piece, pieceSize, limit);
    });
}

void TTaskReader::ReserveAhead(std::string& line, std::size_t allowance) {
    // The block is used up, so it serves to read ahead in; pread leaves the file's position where
    // the next block begins.
    std::size_t more = 0;
    off_t at = readOffset;
    while (allowance > 0 && at < fileSize) {
        const auto wanted = static_cast<std::size_t>(std::min<off_t>(kBlockSize, fileSize - at));
        const ssize_t got = source.ReadAt(block.get(), wanted, at);
        if (got <= 0) {
            break;
        }
        at += got;
        const char* bytes = block.get();
        const auto size = static_cast<std::size_t>(got);
        const char* lineEnd = Find(bytes, '\n', size);
        const std::size_t span = lineEnd ? static_cast<std::size_t>(lineEnd - bytes) : size;
        const char* ctrlZ = Find(bytes, kCtrlZ, span);
        const std::size_t text = ctrlZ ? static_cast<std::size_t>(ctrlZ - bytes) : span;
        ForEachWithoutCr(bytes, text, [&](const char* piece, std::size_t pieceSize) {
            pieceSize = std::min(pieceSize, allowance);
            more += raw ? pieceSize : codec.Utf8Size(std::string_view(piece, pieceSize));
            allowance -= pieceSize;
        });
        if (text < size) {
            break;
        }
    }
    line.reserve(line.size() + more);
}

void TTaskReader::ReadLineText(std::string& line, std::size_t limit) {
    bool measured = false;
    for (;;) {
        if (pos == length) {
            if (!cut && !measured && line.size() >= measureAheadFrom) {
                measured = true;
                ReserveAhead(line, limit - taken);
            }
            if (!Fill(cut)) {
                break;
            }
        }
        const char* start = block.get() + pos;
        const std::size_t left = length - pos;
        const char* lineEnd = Find(start, '\n', left);
        const std::size_t span = lineEnd ? static_cast<std::size_t>(lineEnd - start) : left;
        // Most lines hold no CR but the one of a CR LF, and no Ctrl-Z: one piece and done.
        std::size_t text = span;
        if (text > 0 && start[text - 1] == '\r') {
            --text;
        }
        if (!HasCrOrCtrlZ(start, text)) {
            Take(line, start, text, limit);
        } else if (const char* ctrlZ = Find(start, kCtrlZ, span)) {
            const std::size_t kept = static_cast<std::size_t>(ctrlZ - start);
            TakeWithoutCr(line, start, kept, limit);
            pos += kept + 1;
            skipping = true;
            break;
        } else {
            TakeWithoutCr(line, start, span, limit);
        }
        pos += span;
        if (lineEnd) {
            ++pos;
            break;
        }
    }
    FinishLine();
}

void TTaskReader::ReadLine(std::string& line, std::size_t limit, bool rawLine) {
    line.clear();
    taken = 0;
    cut = false;
    raw = rawLine;
    if (!source.IsOpen()) {
        ThrowFileError(EBADF);
    }
    if (const int error = std::exchange(pendingError, 0)) {
        ThrowFileError(error);
    }
    if (skipping) {
        if (const int error = SkipAfterCtrlZ()) {
            ThrowFileError(error);
        }
    }
    ReadLineText(line, limit);
}

bool TTaskReader::NextLineOfAnyKind(std::string& line, bool rawLine) {
    const bool more = !AtEnd();
    try {
        if (rawLine && line.capacity() > measureAheadFrom) {
            // A long line's memory is not kept for the short ones after it.
            std::string().swap(line);
        }
        ReadLine(line, lineLimit, rawLine);
    } catch (const std::bad_alloc&) {
        // The line is passed over, so that the next one is read next, as after any faulty line.
        std::string().swap(line);
        cut = true;
        ReadLineText(line, lineLimit);
        ThrowFileError(ENOMEM);
    }
    return more;
}

void TTaskReader::Decode(std::string_view bytes, std::string& text) {
    text.clear();
    codec.Append(text, bytes);
}

std::string TTaskReader::NextLine() {
    // Read straight into the text returned, so that the line is never copied.
    std::string line;
    NextLine(line);
    return line;
}

bool TTaskReader::NextLine(std::string& line) {
    std::string_view bytes;
    if (!TakeWholeLine(bytes)) {
        return NextLineOfAnyKind(line, false);
    }
    try {
        Decode(bytes, line);
    } catch (const std::bad_alloc&) {
        // The line is passed over already, as NextLineOfAnyKind passes one over.
        std::string().swap(line);
        cut = true;
        ThrowFileError(ENOMEM);
    }
    return true;
}

bool TTaskReader::FindSection(char levelDigit) { return FindSection(std::string(1, levelDigit)); }

bool TTaskReader::FindSection(const std::string& level) {
    bool found = false;
    try {
        found = SeekMarker(std::string(kMarkerSign) + level);
    } catch (const std::bad_alloc&) {
        ThrowFileError(ENOMEM);
    }
    cut = false;
    return found;
}

bool TTaskReader::SeekMarker(const std::string& marker) {
    // Lines are not read one by one: the marker's first byte is rare, so it is looked for
    // directly, and a line is read only where that byte begins one. The line rules drop CRs, so
    // it begins a line when only CRs stand between it and the last LF; a Ctrl-Z before it on its
    // physical line makes that line empty. atLineStart: only CRs since the last line start.
    bool atLineStart = !skipping;
    skipping = false;
    std::string line;
    while (!AtEnd()) {
        if (pos == length && !Fill(true)) {
            break;
        }
        const char* start = block.get() + pos;
        const std::size_t left = length - pos;
        const char* hit = Find(start, kMarkerFirstByte, left);
        const char* upto = hit ? hit : start + left;
        if (const char* lineEnd = FindLast(start, '\n', static_cast<std::size_t>(upto - start))) {
            atLineStart = OnlyCr(lineEnd + 1, upto);
        } else {
            atLineStart = atLineStart && OnlyCr(start, upto);
        }
        pos = static_cast<std::size_t>(upto - block.get());
        if (!hit) {
            continue;
        }
        if (!atLineStart) {
            ++pos;
            continue;
        }
        // Decoding never shortens a text, so a line of more bytes than the marker's UTF-8 cannot
        // be the marker and is passed over without being held.
        ReadLine(line, marker.size());
        if (!cut && line == marker) {
            return true;
        }
        atLineStart = !skipping;
    }
    return false;
}
