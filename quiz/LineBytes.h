#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>

// The byte searches of the task file's line rules, which the reader makes on every block: LF ends
// a line, CRs are dropped wherever they are, and a Ctrl-Z ends the line's text. Inline, since
// they run for every line of files of millions of lines.
namespace NLineBytes {

inline constexpr char kCtrlZ = '\x1A';

inline const char* Find(const char* bytes, char wanted, std::size_t size) {
    return static_cast<const char*>(std::memchr(bytes, wanted, size));
}

inline const char* FindLast(const char* bytes, char wanted, std::size_t size) {
    return static_cast<const char*>(::memrchr(bytes, wanted, size));
}

inline bool HasCrOrCtrlZ(const char* bytes, std::size_t size) {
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

inline bool OnlyCr(const char* from, const char* to) {
    return std::all_of(from, to, [](char c) { return c == '\r'; });
}

inline bool AllZero(const char* bytes, std::size_t size) {
    return size > 0 && bytes[0] == 0 && std::memcmp(bytes, bytes + 1, size - 1) == 0;
}

// Calls piece for each run of the bytes between CRs, which the line rules drop wherever they are.
template <class TPiece> void ForEachWithoutCr(const char* bytes, std::size_t size, TPiece piece) {
    while (const char* cr = Find(bytes, '\r', size)) {
        const std::size_t kept = static_cast<std::size_t>(cr - bytes);
        piece(bytes, kept);
        bytes += kept + 1;
        size -= kept + 1;
    }
    piece(bytes, size);
}

} // namespace NLineBytes
