#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// A task file's text, UTF-8, cut into physical lines as the program's reader cuts them, so that
// the fixes can change a line and put the file together again byte for byte around it.
struct TTaskLine {
    std::string text; // up to the first Ctrl-Z: what the program reads
    std::string tail; // from that Ctrl-Z to the line end: skipped by the program, kept here
    std::string end;  // "\r\n", "\n", or "" on a last line without one
    int number = 0;   // the program's number of its first line in the fixed file

    // A Ctrl-Z ends the line, and each further one on the same physical line begins one more,
    // empty, line.
    int Count() const {
        return std::max(1, static_cast<int>(std::count(tail.begin(), tail.end(), '\x1A')));
    }
    // A CR inside the text is dropped by the reader; such a line is left as it is.
    bool Editable() const { return text.find('\r') == std::string::npos; }
    std::string ProgramText() const;
    std::size_t Size() const { return text.size() + tail.size() + end.size(); }
};

std::vector<TTaskLine> SplitTaskLines(const std::string& text);
std::string JoinTaskLines(const std::vector<TTaskLine>& lines);
// Where the byte at offset of the joined lines stands: the program's number of its line, and its
// column in characters from 1 of that physical line.
struct TTaskPlace {
    int line = 0;
    int column = 0;
};
TTaskPlace TaskPlaceAt(const std::vector<TTaskLine>& lines, std::size_t offset);
// A CR-only file reads as one line. CRs only at the very end, or only before other CRs there,
// change no text and are no reason to touch the file.
bool HasCrOnlyEnds(const std::string& text);
// 0, or the level, 1 to 3, whose marker the line is.
int MarkerLevel(const std::string& line);
