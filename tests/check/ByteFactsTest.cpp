// The raw bytes' facts wherever they stand: the scan takes eight bytes at a time and the file a
// block at a time, so a fact is tried at every place against a word's and a block's edges. Each
// file is scanned both ways the checker scans it: fed by the reader's blocks as it reads the
// lines, and read on its own.
#include "tools/check/ByteFacts.h"
#include "quiz/TaskReader.h"
#include "tests/support/TempFolder.h"
#include "tools/check/ByteScan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kBlock = 64 * 1024; // the scan's block

bool operator==(const TByteFacts& a, const TByteFacts& b) {
    return a.hasLf == b.hasLf && a.utf8MarkerLine == b.utf8MarkerLine &&
           a.loneCrLine == b.loneCrLine && a.ctrlZLine == b.ctrlZLine;
}

TByteFacts FactsOf(const std::string& path) {
    TByteScan scan;
    TTaskReader reader;
    reader.WatchBlocks([&scan](std::string_view bytes) { scan.Feed(bytes.data(), bytes.size()); });
    reader.Open(path);
    while (!reader.AtEnd()) {
        reader.NextLine();
    }
    const TByteFacts alone = ScanBytes(path);
    EXPECT_TRUE(scan.Facts() == alone);
    return alone;
}

struct TFactCase {
    const char* name;
    std::string line; // put on a line of its own, after the filler
    bool loneCr;
    bool ctrlZ;
    bool utf8Marker;
};

const TFactCase kFactCases[] = {
    {"a CR inside a line", "1+\r2=", true, false, false},
    {"a CR at the start of a line", "\r1+2=", true, false, false},
    {"text after a Ctrl-Z",
     "1+2=\x1A"
     "3",
     false, true, false},
    {"a UTF-8 marker",
     "\xE2\x84\x96"
     "1",
     false, false, true},
    {"two CRs before the LF", "1+2=\r\r", false, false, false},
    {"a Ctrl-Z before the line end", "1+2=\x1A\r", false, false, false},
    {"only text", "12+34=46", false, false, false},
};

// Every offset of the fact's line within a word, and around the end of the first block.
std::vector<int> Offsets() {
    std::vector<int> offsets;
    for (int at = 0; at < 20; ++at) {
        offsets.push_back(at);
    }
    for (int at = kBlock - 12; at < kBlock + 12; ++at) {
        offsets.push_back(at);
    }
    return offsets;
}

TEST(ByteFacts, EachFactAtEveryPlaceOnItsOwnLine) {
    const TTempFolder folder;
    for (const TFactCase& c : kFactCases) {
        for (const int at : Offsets()) {
            // Whole lines of the usual kind, then letters up to the fact's line: it is line
            // lines+1.
            const int lines = at / 6;
            std::string bytes;
            for (int i = 0; i < lines; ++i) {
                bytes += "1+2=\r\n";
            }
            bytes += std::string(static_cast<std::size_t>(at % 6), 'a') + c.line + "\n";
            for (int i = 0; i < 40; ++i) {
                bytes += "1+2=\r\n";
            }
            folder.Write("t.plv", bytes);
            const TByteFacts facts = FactsOf((folder.Path() / "t.plv").string());
            const int expected = lines + 1;
            SCOPED_TRACE(std::string(c.name) + " at byte " + std::to_string(at));
            EXPECT_TRUE(facts.hasLf);
            EXPECT_EQ(facts.loneCrLine, c.loneCr ? expected : 0);
            EXPECT_EQ(facts.ctrlZLine, c.ctrlZ ? expected : 0);
            EXPECT_EQ(facts.utf8MarkerLine, c.utf8Marker ? expected : 0);
        }
    }
}

TEST(ByteFacts, OnlyTheFirstOfEachFactAndNoLfWithoutOne) {
    const TTempFolder folder;
    std::string bytes;
    for (int i = 0; i < 30; ++i) {
        bytes += i % 7 == 3 ? "1+\r2=\x1A"
                              "5\xE2\x84\x96\r\n"
                            : "1+2=\r\n";
    }
    folder.Write("t.plv", bytes);
    const TByteFacts facts = FactsOf((folder.Path() / "t.plv").string());
    EXPECT_EQ(facts.loneCrLine, 4);
    EXPECT_EQ(facts.ctrlZLine, 4);
    EXPECT_EQ(facts.utf8MarkerLine, 4);

    folder.Write("cr.plv", std::string(3 * kBlock, 'a') + "\r" + std::string(20, 'b'));
    const TByteFacts crOnly = FactsOf((folder.Path() / "cr.plv").string());
    EXPECT_FALSE(crOnly.hasLf);
    EXPECT_EQ(crOnly.loneCrLine, 1);
}

// A block of nothing but line ends is counted in runs whose count must hold every one of them.
TEST(ByteFacts, LinesOfABlockOfOnlyLineEnds) {
    const TTempFolder folder;
    folder.Write("t.plv", std::string(kBlock + 100, '\n') + "1+\r2=\n");
    EXPECT_EQ(FactsOf((folder.Path() / "t.plv").string()).loneCrLine, kBlock + 101);
}

} // namespace
