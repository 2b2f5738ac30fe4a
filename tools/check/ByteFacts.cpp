#include "ByteFacts.h"

#include "FileKind.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr char kLf = '\n';
constexpr char kCr = '\r';
constexpr char kCtrlZ = '\x1A';
constexpr std::size_t kBlockSize = 64 * 1024;

// The scan is fed the file a block at a time and remembers across blocks the few bytes that a
// fact spans: a CR and the byte after it, a Ctrl-Z and the rest of its line, the three bytes of
// a UTF-8 "№".
class TByteScan {
public:
    void Feed(const char* bytes, std::size_t size) {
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
        if (size >= 2) {
            before[0] = bytes[size - 2];
            before[1] = bytes[size - 1];
        } else if (size == 1) {
            before[0] = before[1];
            before[1] = bytes[0];
        }
    }
    const TByteFacts& Facts() const { return facts; }

private:
    static constexpr std::size_t kWord = sizeof(std::uint64_t);

    // Takes the eight bytes at once when they hold nothing but text and line ends, which is
    // nearly always: no Ctrl-Z, no last byte of a UTF-8 "№", and no CR but before a CR or LF
    // (the byte after the word is looked at too, so the caller leaves one byte beyond it).
    // afterCr then stays false: the byte after a CR here is a CR or LF, which no fact is about.
    bool PassWord(const char* bytes) {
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

    static constexpr std::uint64_t kOnes = 0x0101010101010101u;

    // 0x80 in each byte of the word that equals byte, 0 in the others, exactly.
    static std::uint64_t BytesEqual(std::uint64_t word, char byte) {
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
        const std::uint64_t t = word ^ (kOnes * static_cast<unsigned char>(byte));
        return ~(((t & kLow7) + kLow7) | t | kLow7);
    }

    static bool IsSpecial(char byte) {
        return byte == kLf || byte == kCr || byte == kCtrlZ || byte == kUtf8MarkerLast;
    }

    // before1, before2: the one and two bytes before this one.
    void Take(char byte, char before1, char before2) {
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

    static constexpr char kUtf8MarkerLast = '\x96'; // of "№" in UTF-8, E2 84 96

    TByteFacts facts;
    int line = 1;
    bool afterCr = false;
    int ctrlZLine = 0;       // of a Ctrl-Z whose rest of line is being looked at
    char before[2] = {0, 0}; // the last two bytes of the block before
};

} // namespace

TByteFacts ScanBytes(const std::string& path) {
    const TRegularFile regular(path);
    if (!regular.IsOpen()) {
        return {};
    }
    const int file = regular.Descriptor();
    const off_t fileSize = static_cast<off_t>(regular.Size());
    const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
    TByteScan scan;
    constexpr char kZero = 0;
    // Only as far as the size the file had when it was opened, as the reader reads it.
    for (off_t at = 0; at < fileSize;) {
        // A hole of a sparse file reads as zero bytes, which no fact is about but the one byte
        // that follows a CR or a Ctrl-Z: it is passed over unread.
        off_t data = ::lseek(file, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            data = fileSize;
        }
        if (data > at) {
            scan.Feed(&kZero, 1);
            at = data;
            continue;
        }
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<off_t>(fileSize - at, kBlockSize));
        const ssize_t got = ::pread(file, block.get(), wanted, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        scan.Feed(block.get(), static_cast<std::size_t>(got));
        at += got;
    }
    return scan.Facts();
}
