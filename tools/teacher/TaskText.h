#pragma once
#include <string>
#include <string_view>

// A task file as the teacher's editor shows it: UTF-8 text with "\n" line ends, whatever the file
// was saved as. The way back is the checker's TaskFileBytes.
struct TTaskText {
    std::string text;      // UTF-8; "\n" ends a line
    bool fromUtf8 = false; // the file was saved as UTF-8, with or without a byte-order mark
    bool loneCr = false;   // a CR without LF, which the program drops, is shown as a line end
};

// Bytes that are valid UTF-8 and not all ASCII, or that start with a UTF-8 byte-order mark, are
// UTF-8; any others are CP1251, in which every byte is a character.
TTaskText DecodeTaskFile(std::string_view bytes);

// The line, from 1, on which the byte at offset of text stands.
int LineAt(std::string_view text, std::size_t offset);
