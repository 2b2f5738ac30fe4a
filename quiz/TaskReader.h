#pragma once
#include "file/BlockSource.h"
#include "quiz/Cp1251.h"
#include "quiz/LineBytes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

// The most of a line's bytes that the reader holds. No question a teacher writes comes near it;
// a longer line is a faulty question, of which only this much is held, so that what the quiz,
// the windows and the checker hold for one line stays bounded.
inline constexpr std::size_t kMaxLineBytes = 16 * 1024 * 1024;

// Reads a task file one line at a time, by the file's own line rules, without ever holding more
// than one block and the current line: task files are hand-made and may be of any size.
// Lines come back decoded from CP1251 to UTF-8, one-to-one, so comparing them compares the bytes.
// Only a regular file is read, and only as far as the size it had when it was opened.
class TTaskReader {
public:
    // lineLimit: bytes of a line's text in the file, at least 1.
    explicit TTaskReader(std::size_t lineLimit = kMaxLineBytes);
    ~TTaskReader();
    TTaskReader(const TTaskReader&) = delete;
    TTaskReader& operator=(const TTaskReader&) = delete;

    // Throws TTaskFileError with the C library's wording, or "Cannot open file \"<absolute
    // path>\". Not a regular file" for anything but a regular file (a FIFO does not block the
    // open). The file read before is closed even when this one cannot be opened, so it is never
    // read again.
    void Open(const std::string& path);
    // Reads bytes in memory as if they were a file's, line by line by the same rules, so that
    // text being edited is read as the file it will become. The bytes are not copied: they must
    // stay in place until the next Open or the reader's end.
    void OpenBytes(std::string_view bytes);
    // Also true while no file is open.
    bool AtEnd() const;
    // Empty text once the file is exhausted. Of a line longer than the limit only its first
    // lineLimit bytes come back, and LineCut() tells so; the rest is passed over unread into
    // memory. Throws TTaskFileError when the file cannot be read, when no file is open, and when
    // memory runs out, in which case the line is passed over.
    std::string NextLine();
    // The same into `line`, whose memory is kept from one line to the next: a caller that reads a
    // whole file allocates nothing per line. Returns !AtEnd() as it was before the call, so that
    // `while (reader.NextLine(line))` takes every line.
    bool NextLine(std::string& line);
    // The next line as the file's own bytes, CP1251, by the same rules and limit as NextLine, for
    // a caller that decodes only the lines it must: nearly every line is a view of the block read,
    // with nothing copied or decoded. The bytes stay in place until the reader is next called.
    // The byte after them can be read and is an LF, a CR, a Ctrl-Z or a NUL, so that a scan that
    // stops at any other byte needs no test of the length. Returns !AtEnd() as it was before the
    // call; throws as NextLine does.
    bool NextBytes(std::string_view& bytes);
    // The text of bytes that NextBytes returned, as NextLine would have returned it, into text.
    void Decode(std::string_view bytes, std::string& text);
    // Whether the line that NextLine returned last was cut at the limit.
    bool LineCut() const { return cut; }
    std::size_t LineLimit() const { return lineLimit; }
    bool FindSection(char levelDigit);
    // The marker is "№" followed by level, whatever UTF-8 text that is (also none).
    bool FindSection(const std::string& level);
    // Called with each block's bytes as the reader reads them, in the file's order, from the next
    // Open on: what the lines no longer show, the CRs and the text after a Ctrl-Z, is seen without
    // reading the file twice. Where the reader passes over a sparse file's hole, a run of NUL
    // bytes comes shortened, never to none. The watch must not throw.
    using TBlockWatch = std::function<void(std::string_view bytes)>;
    void WatchBlocks(TBlockWatch watch) { this->watch = std::move(watch); }

    // The bytes read from the file at a time.
    static constexpr std::size_t kBlockSize = 64 * 1024;

private:
    void MakeBlock();
    void Start() noexcept;
    // The line that lies whole in the block before its last byte, as nearly every line does, and
    // needs none of the line rules but the LF and a last CR: its bytes, and the position moved
    // past it. false, and nothing moved, for any other line.
    bool TakeWholeLine(std::string_view& bytes);
    // NextLine or NextBytes for any line: raw, the line's bytes go into line undecoded.
    bool NextLineOfAnyKind(std::string& line, bool raw);
    // Consumes the next line into line, holding at most limit bytes of its text; decoded unless
    // raw.
    void ReadLine(std::string& line, std::size_t limit, bool raw = false);
    // Goes on with the line under way; with cut set, only to find its end.
    void ReadLineText(std::string& line, std::size_t limit);
    void Take(std::string& line, const char* bytes, std::size_t size, std::size_t limit);
    void TakeWithoutCr(std::string& line, const char* bytes, std::size_t size, std::size_t limit);
    // Reserves what the rest of the line will take, read ahead without moving the position.
    void ReserveAhead(std::string& line, std::size_t allowance);
    bool SeekMarker(const std::string& marker);
    // False at the end of the file. overHoles: the bytes read are only passed over.
    bool Fill(bool overHoles);
    // These return 0 or the errno of a failed read, so that a line already read is not lost
    // to an error that belongs to the next one.
    int ReadBlock(bool overHoles) noexcept;
    void SkipHole() noexcept;
    int SkipAfterCtrlZ() noexcept;
    void FinishLine() noexcept;
    void Close() noexcept;

    std::size_t lineLimit;
    std::size_t measureAheadFrom;
    TBlockSource source;
    std::unique_ptr<char[]> block;
    std::size_t pos = 0;
    std::size_t length = 0;
    off_t fileSize = 0;   // when opened
    off_t readOffset = 0; // of the byte after the block
    bool endOfFile = false;
    // A Ctrl-Z ended the last line and the rest of its physical line is not yet skipped.
    bool skipping = false;
    int pendingError = 0;
    // Of the line under way: the bytes of its text taken, and whether it went past the limit.
    std::size_t taken = 0;
    bool cut = false;
    bool raw = false; // the line under way is taken as the file's bytes
    // The bytes of a line that NextBytes cannot show in the block: one across a block's end, the
    // last one, one with CRs or a Ctrl-Z in it, one cut at the limit.
    std::string held;
    TCp1251 codec;
    TBlockWatch watch;
};

inline bool TTaskReader::TakeWholeLine(std::string_view& bytes) {
    using namespace NLineBytes;
    // While a Ctrl-Z's line is skipped, or an error waits, the position is not where a line
    // begins; the block's end is left to the general reading, which reads ahead.
    if (pos >= length || skipping) {
        return false;
    }
    const char* start = block.get() + pos;
    const char* lineEnd = Find(start, '\n', length - pos - 1);
    if (lineEnd == nullptr) {
        return false;
    }
    std::size_t text = static_cast<std::size_t>(lineEnd - start);
    if (text > 0 && start[text - 1] == '\r') {
        --text;
    }
    if (text > lineLimit || HasCrOrCtrlZ(start, text)) {
        return false;
    }
    pos += static_cast<std::size_t>(lineEnd - start) + 1;
    cut = false;
    bytes = std::string_view(start, text);
    return true;
}

inline bool TTaskReader::NextBytes(std::string_view& bytes) {
    if (TakeWholeLine(bytes)) {
        return true;
    }
    const bool more = NextLineOfAnyKind(held, true);
    bytes = held;
    return more;
}
