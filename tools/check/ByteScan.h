#pragma once
#include "ByteFacts.h"

#include <cstddef>
#include <cstdint>

// The facts of TByteFacts taken from the raw bytes of a task file as they come, a block at a
// time, so that they can be gathered while the reader reads the file. It remembers across blocks
// the few bytes that a fact spans: a CR and the byte after it, a Ctrl-Z and the rest of its line,
// the three bytes of a UTF-8 "№". Runs of NUL bytes may come shortened, never to none: no fact
// tells them apart.
class TByteScan {
public:
    void Feed(const char* bytes, std::size_t size);
    const TByteFacts& Facts() const { return facts; }

private:
    static constexpr std::size_t kWord = sizeof(std::uint64_t);

    // Byte by byte, for a block that holds a fact or ends in the middle of one.
    void FeedByBytes(const char* bytes, std::size_t size);
    bool PassWord(const char* bytes);
    void KeepLastBytes(const char* bytes, std::size_t size);
    // before1, before2: the one and two bytes before this one.
    void Take(char byte, char before1, char before2);

    TByteFacts facts;
    int line = 1;
    bool afterCr = false;
    int ctrlZLine = 0;       // of a Ctrl-Z whose rest of line is being looked at
    char before[2] = {0, 0}; // the last two bytes of the block before
};
