#include "ByteScan.h"

#include <cstring>

namespace {

constexpr char kLf = '\n';
constexpr char kCr = '\r';
constexpr char kCtrlZ = '\x1A';
constexpr char kUtf8MarkerLast = '\x96'; // of "№" in UTF-8, E2 84 96
constexpr std::uint64_t kOnes = 0x0101010101010101u;

// 0x80 in each byte of the word that equals byte, 0 in the others, exactly.
std::uint64_t BytesEqual(std::uint64_t word, char byte) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t t = word ^ (kOnes * static_cast<unsigned char>(byte));
    return ~(((t & kLow7) + kLow7) | t | kLow7);
}

bool IsSpecial(char byte) {
    return byte == kLf || byte == kCr || byte == kCtrlZ || byte == kUtf8MarkerLast;
}

// Of `count` bytes, each with the byte after it: whether any is a byte that a fact is about but
// an LF, or a CR followed by neither CR nor LF (into faults), and how many are LFs, at most 255.
// One plain pass that looks at every byte the same way, in bytes, so that the compiler takes
// many of them at a time without widening the count.
inline unsigned char QuietRun(const char* bytes, std::size_t count, unsigned char& faults) {
    unsigned char lineEnds = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char byte = bytes[i];
        const char next = bytes[i + 1];
        const bool nextEnds = (next == kLf) | (next == kCr);
        faults |= static_cast<unsigned char>((byte == kCtrlZ) | (byte == kUtf8MarkerLast) |
                                             ((byte == kCr) & !nextEnds));
        lineEnds += static_cast<unsigned char>(byte == kLf);
    }
    return lineEnds;
}

// The LFs of a block that holds none of the bytes that a fact is about but LFs, and CRs each
// followed by a CR or LF within it, which is what nearly every block of a task file holds; -1 for
// any other block.
int QuietLineEnds(const char* bytes, std::size_t size) {
    if (size == 0 || bytes[size - 1] == kCr) {
        return -1;
    }
    constexpr std::size_t kRun = 240; // a multiple of 16 whose count of LFs fits a byte
    unsigned char faults = 0;
    int lineEnds = 0;
    std::size_t at = 0;
    for (; at + kRun < size; at += kRun) {
        lineEnds += QuietRun(bytes + at, kRun, faults);
    }
    lineEnds += QuietRun(bytes + at, size - 1 - at, faults);
    const char last = bytes[size - 1];
    faults |= static_cast<unsigned char>((last == kCtrlZ) | (last == kUtf8MarkerLast));
    return faults != 0 ? -1 : lineEnds + (last == kLf);
}

} // namespace

void TByteScan::Feed(const char* bytes, std::size_t size) {
    const int lineEnds = afterCr || ctrlZLine != 0 ? -1 : QuietLineEnds(bytes, size);
    if (lineEnds < 0) {
        FeedByBytes(bytes, size);
        return;
    }
    facts.hasLf = facts.hasLf || lineEnds > 0;
    line += lineEnds;
    KeepLastBytes(bytes, size);
}

void TByteScan::FeedByBytes(const char* bytes, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        if (!afterCr && ctrlZLine == 0 && i + kWord < size && PassWord(bytes + i)) {
            i += kWord;
            continue;
        }
        const char byte = bytes[i];
        // Most bytes are text that no fact is about: passed over with one test.
        if (afterCr || ctrlZLine != 0 || IsSpecial(byte)) {
            const char before1 = i >= 1 ? bytes[i - 1] : before[1];
            const char before2 = i >= 2 ? bytes[i - 2] : i == 1 ? before[1] : before[0];
            Take(byte, before1, before2);
        }
        ++i;
    }
    KeepLastBytes(bytes, size);
}

void TByteScan::KeepLastBytes(const char* bytes, std::size_t size) {
    if (size >= 2) {
        before[0] = bytes[size - 2];
        before[1] = bytes[size - 1];
    } else if (size == 1) {
        before[0] = before[1];
        before[1] = bytes[0];
    }
}

// Takes the eight bytes at once when they hold nothing but text and line ends, which is nearly
// always: no Ctrl-Z, no last byte of a UTF-8 "№", and no CR but before a CR or LF (the byte after
// the word is looked at too, so the caller leaves one byte beyond it). afterCr then stays false:
// the byte after a CR here is a CR or LF, which no fact is about.
bool TByteScan::PassWord(const char* bytes) {
    std::uint64_t word;
    std::uint64_t next;
    std::memcpy(&word, bytes, kWord);
    std::memcpy(&next, bytes + 1, kWord);
    const std::uint64_t lineEnds = BytesEqual(word, kLf);
    const std::uint64_t faults =
        BytesEqual(word, kCtrlZ) | BytesEqual(word, kUtf8MarkerLast) |
        (BytesEqual(word, kCr) & ~(BytesEqual(next, kLf) | BytesEqual(next, kCr)));
    if (faults != 0) {
        return false;
    }
    if (lineEnds != 0) {
        facts.hasLf = true;
        // The top bit of each LF's byte, moved to its lowest and summed into the top byte.
        line += static_cast<int>(((lineEnds >> 7) * kOnes) >> 56);
    }
    return true;
}

void TByteScan::Take(char byte, char before1, char before2) {
    if (afterCr && byte != kLf && byte != kCr && facts.loneCrLine == 0) {
        facts.loneCrLine = line;
    }
    afterCr = byte == kCr;
    // Anything but a CR before the end of the Ctrl-Z's physical line is text that the reader
    // skips, or a second Ctrl-Z that makes one more, empty, line.
    if (ctrlZLine != 0 && byte != kCr) {
        if (byte != kLf && facts.ctrlZLine == 0) {
            facts.ctrlZLine = ctrlZLine;
        }
        ctrlZLine = 0;
    }
    if (byte == kLf) {
        facts.hasLf = true;
        ++line;
    } else if (byte == kCtrlZ && facts.ctrlZLine == 0) {
        ctrlZLine = line;
    } else if (byte == kUtf8MarkerLast && before2 == '\xE2' && before1 == '\x84' &&
               facts.utf8MarkerLine == 0) {
        facts.utf8MarkerLine = line;
    }
}
