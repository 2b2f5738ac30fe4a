#pragma once
#include <string>
#include <string_view>
#include <vector>

// One change that FixTaskFile made, on a line as the program counts the lines of the fixed file,
// or one fault that stops it, on a line of the file as it is, which then stays; 0 for the file as
// a whole.
struct TFix {
    int line = 0;
    std::string text;
    // Of the character a fault that stops the fixing is about, in characters from 1 of its line;
    // 0: the line as a whole.
    int column = 0;
};

struct TTaskFileFix {
    std::string bytes; // the fixed file; the bytes given, unchanged, when fixes is empty
    std::vector<TFix> fixes;
    // What stops the fixing and must be mended by hand. The file is then left as it was, since a
    // file half converted from UTF-8 would read worse than one not converted at all.
    std::vector<TFix> unfixed;
};

// Mends in a task file what makes the program reject a line or miss a marker, where the intent is
// beyond doubt: UTF-8 (with or without a byte-order mark) becomes CP1251, CR-only line ends become
// CR LF, a marker that follows a question directly gets an empty line before it, and in the
// questions of a section "×", "÷", dashes and the minus sign become the program's signs and the
// blanks, tabs and non-breaking spaces that the program does not skip go. Headings, markers and
// everything the program accepts stay byte for byte; so does the rest of a question after its "=",
// but for "×", "÷" and "−", which CP1251 cannot hold.
TTaskFileFix FixTaskFile(std::string_view bytes);
