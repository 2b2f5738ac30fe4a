#pragma once
#include "quiz/Cp1251.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A task file as the teacher's editor shows it, with the bytes it was read from kept, so that
// what the teacher did not touch goes back to the disk byte for byte: a lone CR inside a line, a
// NUL, a byte CP1251 leaves unassigned, a file without a last line end. The text is UTF-8 with
// "\n" ending each line as the program counts lines; the control characters that a line holds
// are shown as their pictures ("␍" for a CR, "␀" for a NUL) and written back as themselves.
class TTaskDocument {
public:
    TTaskDocument() = default;
    explicit TTaskDocument(std::string bytes);

    const std::string& Bytes() const { return bytes; } // as read
    const std::string& Text() const { return text; }   // as shown
    bool FromUtf8() const { return fromUtf8; }         // saved as UTF-8, with or without a mark
    bool HasControls() const { return hasControls; }   // a lone CR, a NUL and the like

    // The file's bytes for the text an editor holds now: the lines equal to those read, at its
    // start and its end, keep their bytes, and the lines between are written as the program reads
    // them, in CP1251 ended by CR LF. A file read as UTF-8 is written whole in CP1251 once
    // anything in it changes. The text unchanged gives the bytes read. Throws TUnencodableText.
    std::string BytesFor(std::string_view shown) const;
    // The same, leaving out what CP1251 cannot hold and listing it, offsets into shown: the bytes
    // the checker is to see while the teacher is still typing.
    std::string BytesFor(std::string_view shown, std::vector<TUnencodable>& unencodable) const;

private:
    std::string bytes;
    std::string text;
    bool fromUtf8 = false;
    bool hasControls = false;
    // For each line: where its bytes start in `bytes`, and where its text starts in `text`; one
    // more entry past the end of each.
    std::vector<std::size_t> byteStarts;
    std::vector<std::size_t> textStarts;
};

// The line, from 1, on which the byte at offset of text stands.
int LineAt(std::string_view text, std::size_t offset);
