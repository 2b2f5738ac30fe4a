#pragma once
#include <string>

// Reads a task file one line at a time, by the file's own line rules, without ever holding more
// than one block and the current line: task files are hand-made and may be of any size.
// Lines come back decoded from CP1251 to UTF-8, one-to-one, so comparing them compares the bytes.
class TTaskReader {
public:
    void Open(const std::string& path); // throws TTaskFileError with the C library's wording
    bool AtEnd() const;
    std::string NextLine(); // empty text once the file is exhausted
    bool FindSection(char levelDigit);
    // (members as the implementation needs them)
};
