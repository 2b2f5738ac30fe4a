#include "quiz/TaskReader.h"

#include "quiz/Errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::string_view kMarkerSign = "\u2116"; // "№"
constexpr char kMarkerFirstByte = '\xB9';          // "№" in CP1251

[[noreturn]] void ThrowFileError(int error) { throw TTaskFileError(std::strerror(error)); }

const char* Find(const char* bytes, char wanted, std::size_t size) {
    return static_cast<const char*>(std::memchr(bytes, wanted, size));
}

bool HasCrOrCtrlZ(const char* bytes, std::size_t size) {
    // Short lines are the rule in task files, and for them a plain loop beats two memchr calls.
    if (size <= 32) {
        for (std::size_t i = 0; i < size; ++i) {
            if (bytes[i] == '\r' || bytes[i] == kCtrlZ) {
                return true;
            }
        }
        return false;
    }
    return Find(bytes, '\r', size) || Find(bytes, kCtrlZ, size);
}

} // namespace

TTaskReader::~TTaskReader() { Close(); }

void TTaskReader::Close() noexcept {
    if (file >= 0) {
        ::close(file);
    }
    file = -1;
    pos = 0;
    length = 0;
    endOfFile = false;
    skipping = false;
    pendingError = 0;
}

void TTaskReader::Open(const std::string& path) {
    Close();
    int opened;
    do {
        opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        ThrowFileError(errno);
    }
    file = opened;
    if (!block) {
        block = std::make_unique_for_overwrite<char[]>(kBlockSize);
    }
    // Reading ahead lets AtEnd answer without a read of its own, also for an empty file.
    pendingError = ReadBlock();
}

bool TTaskReader::AtEnd() const { return file < 0 || (pos == length && endOfFile); }

int TTaskReader::ReadBlock() noexcept {
    ssize_t got;
    do {
        got = ::read(file, block.get(), kBlockSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return errno;
    }
    pos = 0;
    length = static_cast<std::size_t>(got);
    endOfFile = got == 0;
    return 0;
}

bool TTaskReader::Fill() {
    int error = std::exchange(pendingError, 0);
    if (error == 0 && !endOfFile) {
        error = ReadBlock();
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
            if (const int error = ReadBlock()) {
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
        error = ReadBlock();
    }
    pendingError = error;
}

void TTaskReader::AppendWithoutCr(std::string& line, const char* bytes, std::size_t size) {
    while (const char* cr = Find(bytes, '\r', size)) {
        const std::size_t kept = static_cast<std::size_t>(cr - bytes);
        line.append(bytes, kept);
        bytes += kept + 1;
        size -= kept + 1;
    }
    line.append(bytes, size);
}

bool TTaskReader::ReadRawLine(std::string& line) {
    line.clear();
    if (file < 0) {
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
    bool gotBytes = false;
    for (;;) {
        if (pos == length && !Fill()) {
            break;
        }
        gotBytes = true;
        const char* start = block.get() + pos;
        const std::size_t left = length - pos;
        const char* lineEnd = Find(start, '\n', left);
        const std::size_t span = lineEnd ? static_cast<std::size_t>(lineEnd - start) : left;
        // Most lines hold no CR but the one of a CR LF, and no Ctrl-Z: one append and done.
        std::size_t text = span;
        if (text > 0 && start[text - 1] == '\r') {
            --text;
        }
        if (!HasCrOrCtrlZ(start, text)) {
            line.append(start, text);
        } else if (const char* ctrlZ = Find(start, kCtrlZ, span)) {
            const std::size_t kept = static_cast<std::size_t>(ctrlZ - start);
            AppendWithoutCr(line, start, kept);
            pos += kept + 1;
            skipping = true;
            break;
        } else {
            AppendWithoutCr(line, start, span);
        }
        pos += span;
        if (lineEnd) {
            ++pos;
            break;
        }
    }
    FinishLine();
    return gotBytes;
}

std::string TTaskReader::NextLine() {
    // Read straight into the text returned, so that an ASCII line is never copied.
    std::string line;
    if (ReadRawLine(line) && !TCp1251Decoder::IsAscii(line)) {
        return decoder.Decode(line);
    }
    return line;
}

bool TTaskReader::FindSection(char levelDigit) { return FindSection(std::string(1, levelDigit)); }

bool TTaskReader::FindSection(const std::string& level) {
    std::string marker(kMarkerSign);
    marker += level;
    while (!AtEnd()) {
        // Most lines of a long file are questions: a whole line in the block whose first byte
        // is neither the marker's 0xB9 nor a dropped CR cannot be the marker, so it is passed
        // over at the speed of memchr, Ctrl-Z and all, since a Ctrl-Z only ever cuts a line
        // short or adds empty ones.
        if (!skipping && pendingError == 0) {
            const char* next = block.get() + pos;
            const char* end = block.get() + length;
            while (next < end && *next != kMarkerFirstByte && *next != '\r') {
                const char* lineEnd = Find(next, '\n', static_cast<std::size_t>(end - next));
                if (!lineEnd) {
                    break;
                }
                next = lineEnd + 1;
            }
            pos = static_cast<std::size_t>(next - block.get());
            if (pos == length) {
                FinishLine();
                continue;
            }
        }
        if (!ReadRawLine(rawLine)) {
            return false;
        }
        // Decoding never shortens a text, and ASCII decodes to itself while the marker is not
        // ASCII: such lines cannot match and need no decoding.
        if (rawLine.size() <= marker.size() && !TCp1251Decoder::IsAscii(rawLine) &&
            decoder.Decode(rawLine) == marker) {
            return true;
        }
    }
    return false;
}
