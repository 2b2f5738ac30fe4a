#pragma once
#include "quiz/Cp1251Decoder.h"

#include <cstddef>
#include <memory>
#include <string>

// Reads a task file one line at a time, by the file's own line rules, without ever holding more
// than one block and the current line: task files are hand-made and may be of any size.
// Lines come back decoded from CP1251 to UTF-8, one-to-one, so comparing them compares the bytes.
class TTaskReader {
public:
    TTaskReader() = default;
    ~TTaskReader();
    TTaskReader(const TTaskReader&) = delete;
    TTaskReader& operator=(const TTaskReader&) = delete;

    // Throws TTaskFileError with the C library's wording. The file read before is closed even
    // when this one cannot be opened, so it is never read again.
    void Open(const std::string& path);
    // Also true while no file is open.
    bool AtEnd() const;
    // Empty text once the file is exhausted. Throws TTaskFileError when the file cannot be read,
    // and when no file is open.
    std::string NextLine();
    bool FindSection(char levelDigit);
    // The marker is "№" followed by level, whatever UTF-8 text that is (also none).
    bool FindSection(const std::string& level);

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    // The next line's bytes, line ends and dropped CRs removed, into line; false when the file
    // was already exhausted.
    bool ReadRawLine(std::string& line);
    void AppendWithoutCr(std::string& line, const char* bytes, std::size_t size);
    // False at the end of the file.
    bool Fill();
    // These return 0 or the errno of a failed read, so that a line already read is not lost
    // to an error that belongs to the next one.
    int ReadBlock() noexcept;
    int SkipAfterCtrlZ() noexcept;
    void FinishLine() noexcept;
    void Close() noexcept;

    int file = -1;
    std::unique_ptr<char[]> block;
    std::size_t pos = 0;
    std::size_t length = 0;
    bool endOfFile = false;
    // A Ctrl-Z ended the last line and the rest of its physical line is not yet skipped.
    bool skipping = false;
    int pendingError = 0;
    std::string rawLine; // FindSection's, kept to reuse its buffer
    TCp1251Decoder decoder;
};
