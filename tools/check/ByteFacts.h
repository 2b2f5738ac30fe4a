#pragma once
#include <string>

class TBlockSource;

// What the raw bytes of a task file tell that its lines, as the program reads them, no longer
// show: the encoding it was saved in and its line ends. Lines here are physical lines, counted by
// LF from 1; 0 means not seen.
struct TByteFacts {
    bool hasLf = false;
    int utf8MarkerLine = 0; // a "№" saved as the UTF-8 bytes E2 84 96
    int loneCrLine = 0;     // a CR that the reader drops, joining the text on both sides of it
    int ctrlZLine = 0;      // a Ctrl-Z after which the rest of the line is not read
};

// A reading of the file of its own, for when the reader's did not get to the end (the checker
// takes the facts from the reader's blocks, see TByteScan). All zero when the file cannot be read:
// the reader reports that with the program's own words.
TByteFacts ScanBytes(const std::string& path);
// The same over a source that is open, a file's or bytes in memory, from its first byte.
TByteFacts ScanBytes(TBlockSource& source);
