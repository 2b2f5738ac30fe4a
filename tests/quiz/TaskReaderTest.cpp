/*
 * Checks how TTaskReader cuts a task file into lines, decodes them from CP1251 to UTF-8 and finds
 * the marker line of a section. Two tables of byte strings carry the rules: every row of the first
 * runs through five ways of reading it, every row of the second is searched both as a file and as
 * bytes in memory. Single tests then cover opening again, mixed calls and failures. TTempFolder
 * makes its folder the working directory, so it has to exist before a test writes or opens a bare
 * name such as "task.plv".
 */
#include "quiz/TaskReader.h"
#include "CaseName.h"
#include "quiz/Errors.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace std::string_literals;

// The block-end cases are measured against this size. They put a line end or a marker on a block's
// edge only as long as the reader takes its input in blocks of the same size; with another size
// they could still pass without touching an edge.
constexpr std::size_t kBlock = 64 * 1024;

struct TLinesCase {
    const char* name;
    // A std::string rather than a C string, so that a row can hold a NUL; such a row needs the s
    // suffix, or the literal would end at the NUL.
    std::string bytes;
    // The expected text in UTF-8, one entry for each line, empty ones included.
    std::vector<std::string> lines;
};

// The rules behind the rows: LF ends a line, CR is dropped wherever it stands, and Ctrl-Z ends the
// line and skips up to and including the next LF, or up to a further Ctrl-Z. So
// "4+4=\x1Ax\x1Ay\n2+2=\n" gives "4+4=", drops x, stops at the second Ctrl-Z, which yields an
// empty line, drops y with its LF and goes on with "2+2=". In "CR LF across a block end" 65535
// letters and the CR fill the first 65536 bytes, and the LF opens the next block.
const TLinesCase kLinesCases[] = {
    {"LF", "3+4=\n5+1=\n", {"3+4=", "5+1="}},
    {"CR LF", "3+4=\r\n5+1=\r\n", {"3+4=", "5+1="}},
    {"CR only reads as one line", "3+4=\r5+1=\r", {"3+4=5+1="}},
    {"lone CR inside a line", "3+\r4=\n", {"3+4="}},
    {"CR CR LF", "a\r\r\nb", {"a", "b"}},
    {"last line without a line end", "3+4=\n5+1=", {"3+4=", "5+1="}},
    {"empty file", "", {}},
    {"empty lines", "\n\r\n", {"", ""}},
    {"lone CR as the last line", "a\n\r", {"a", ""}},
    {"blanks, TAB and NUL kept", " 5+3=\t\n\0x\n"s, {" 5+3=\t", "\0x"s}},
    {"Ctrl-Z skips the rest of its line", "8+1=\x1Arest\n2+2=\n", {"8+1=", "2+2="}},
    {"a further Ctrl-Z begins an empty line", "4+4=\x1Ax\x1Ay\n2+2=\n", {"4+4=", "", "2+2="}},
    {"Ctrl-Z first", "\x1A\n1+1=", {"", "1+1="}},
    {"Ctrl-Z, then CR LF", "1+1=\x1A\r\n2+2=", {"1+1=", "2+2="}},
    {"Ctrl-Z last", "1+1=\x1A", {"1+1="}},
    {"Ctrl-Z and text to the end",
     "1+1=\x1A"
     "abc",
     {"1+1="}},
    {"two Ctrl-Z", "\x1A\x1A", {"", ""}},
    {"CR LF across a block end",
     std::string(kBlock - 1, 'a') + "\r\nb",
     {std::string(kBlock - 1, 'a'), "b"}},
    {"LF as a block's last byte",
     std::string(kBlock - 1, 'a') + "\n",
     {std::string(kBlock - 1, 'a')}},
    {"line across three blocks",
     std::string(2 * kBlock + 5, 'q') + "\nz",
     {std::string(2 * kBlock + 5, 'q'), "z"}},
    {"Ctrl-Z skip across a block end", "x\x1A" + std::string(kBlock + 10, 'y') + "\nz", {"x", "z"}},
    {"Ctrl-Z skip stops in the next block",
     "x\x1A" + std::string(kBlock + 10, 'y') + "\x1Az\nw",
     {"x", "", "w"}},
};

class TLinesTest : public testing::TestWithParam<TLinesCase> {};

// Also checks AtEnd before every line and after the last, since an empty line and the end of
// the file both read as empty text.
TEST_P(TLinesTest, ReadsTheLinesThenEmptyText) {
    const TLinesCase& c = GetParam();
    TTempFolder folder;
    folder.Write("task.plv", c.bytes);
    TTaskReader reader;
    reader.Open("task.plv");
    for (const std::string& line : c.lines) {
        EXPECT_FALSE(reader.AtEnd());
        EXPECT_EQ(reader.NextLine(), line);
    }
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.NextLine(), "");
    // Asked twice, because reading past the end must go on giving empty text and not throw on a
    // later call.
    EXPECT_EQ(reader.NextLine(), "");
    EXPECT_TRUE(reader.AtEnd());
}

// Into one string that still holds a longer line than any of the case's, as a caller reusing it
// would hand it over.
TEST_P(TLinesTest, ReadsTheSameLinesIntoAReusedString) {
    const TLinesCase& c = GetParam();
    TTempFolder folder;
    folder.Write("task.plv", c.bytes);
    TTaskReader reader;
    reader.Open("task.plv");
    // 196608 characters, against 131077 in the longest line of the table, so leftovers of the old
    // content would show in the comparison.
    std::string line(3 * kBlock, 'x');
    for (const std::string& expected : c.lines) {
        EXPECT_TRUE(reader.NextLine(line));
        EXPECT_EQ(line, expected);
    }
    EXPECT_TRUE(reader.AtEnd());
    // Filled again, so that the empty text below proves that the failing call clears the string.
    line = "x";
    EXPECT_FALSE(reader.NextLine(line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(reader.NextLine(line));
}

// Looks at the byte just behind the view, so the view must lie in a buffer where that byte can be
// read. '\0' stands for a last line that has no line end of its own.
bool EndsLikeALine(std::string_view bytes) {
    const char after = bytes.data()[bytes.size()];
    return after == '\n' || after == '\r' || after == '\x1A' || after == '\0';
}

// The file's own bytes by the same rules, read from a file and from memory: each followed by a
// byte that no text scan reads on, and the same text once decoded.
TEST_P(TLinesTest, GivesTheSameLinesAsTheFilesBytes) {
    const TLinesCase& c = GetParam();
    TTempFolder folder;
    folder.Write("task.plv", c.bytes);
    TTaskReader fromFile;
    fromFile.Open("task.plv");
    TTaskReader fromMemory;
    fromMemory.OpenBytes(c.bytes);
    for (TTaskReader* reader : {&fromFile, &fromMemory}) {
        std::string_view bytes;
        std::string text;
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(reader->NextBytes(bytes));
            EXPECT_TRUE(EndsLikeALine(bytes));
            reader->Decode(bytes, text);
            EXPECT_EQ(text, line);
        }
        EXPECT_TRUE(reader->AtEnd());
        EXPECT_FALSE(reader->NextBytes(bytes));
        // In all but the empty file, bytes still showed the last line before this call, so the
        // failing call has to reset it.
        EXPECT_EQ(bytes, "");
    }
}

// Every byte of the file comes to the watch once, in order, whatever the line rules drop.
TEST_P(TLinesTest, WatchSeesEveryByteOnce) {
    const TLinesCase& c = GetParam();
    TTempFolder folder;
    folder.Write("task.plv", c.bytes);
    TTaskReader reader;
    std::string seen;
    // Set before Open, so that no block can be read unseen.
    reader.WatchBlocks([&seen](std::string_view bytes) { seen += bytes; });
    reader.Open("task.plv");
    // Driven by AtEnd and not by the expected lines, so the reader alone decides when it is done.
    // For "8+1=\x1Arest\n2+2=\n" the lines lack the Ctrl-Z and "rest", yet seen must hold both.
    while (!reader.AtEnd()) {
        reader.NextLine();
    }
    EXPECT_EQ(seen, c.bytes);
}

// Bytes in memory read by the same rules, across block ends too, and the watch sees them as a
// file's.
TEST_P(TLinesTest, ReadsBytesInMemoryAsTheFile) {
    const TLinesCase& c = GetParam();
    const std::string bytes = c.bytes;
    TTaskReader reader;
    std::string seen;
    reader.WatchBlocks([&seen](std::string_view block) { seen += block; });
    reader.OpenBytes(bytes);
    for (const std::string& line : c.lines) {
        EXPECT_FALSE(reader.AtEnd());
        EXPECT_EQ(reader.NextLine(), line);
    }
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.NextLine(), "");
    EXPECT_EQ(seen, c.bytes);
}

// A new row in the table gets all five TLinesTest checks with no further code.
INSTANTIATE_TEST_SUITE_P(LineRules, TLinesTest, testing::ValuesIn(kLinesCases),
                         CaseName<TLinesCase>);

// Bytes and text taken in turns from one reader each come from the line they belong to.
TEST(TaskReaderTest, TakesBytesAndTextInTurns) {
    TTempFolder folder;
    // The literal is split after \xB9 because a hex escape takes in every hex digit that follows,
    // so the digit 1 would become part of it.
    folder.Write("task.plv", "\xB9"
                             "1\r\n1+1=\r\n\xC4\xE0\r\n2+\r2=\n3+3=");
    TTaskReader reader;
    reader.Open("task.plv");
    std::string_view bytes;
    std::string text;
    EXPECT_TRUE(reader.NextBytes(bytes));
    EXPECT_EQ(bytes, "\xB9"
                     "1");
    EXPECT_EQ(reader.NextLine(), "1+1=");
    EXPECT_TRUE(reader.NextBytes(bytes));
    // Still the file's CP1251 bytes; only Decode below turns them into UTF-8.
    EXPECT_EQ(bytes, "\xC4\xE0");
    reader.Decode(bytes, text);
    EXPECT_EQ(text, "Да");
    EXPECT_EQ(reader.NextLine(), "2+2=");
    EXPECT_TRUE(reader.NextBytes(bytes));
    EXPECT_EQ(bytes, "3+3=");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(TaskReaderTest, DecodesCp1251ToUtf8) {
    TTempFolder folder;
    folder.Write("task.plv", "\xB9"
                             "2\n\xD1\xEB\xEE\xE6\xE5\xED\xE8\xE5 \xA8\xB8\x88\x98!\n");
    TTaskReader reader;
    reader.Open("task.plv");
    EXPECT_EQ(reader.NextLine(), "№2");
    // 0x98 has no character in CP1251. It comes through as the control character U+0098 instead of
    // being dropped or raising an error.
    EXPECT_EQ(reader.NextLine(), "Сложение Ёё€\u0098!");
}

// The checker of the teacher's window reads the same text again for each level, and a file
// after it.
TEST(TaskReaderTest, OpeningBytesAgainOrAFileStartsAfresh) {
    TTempFolder folder;
    folder.Write("b.plv", "7+7=\n");
    const std::string bytes = "\xB9"
                              "1\n1+1=\n";
    TTaskReader reader;
    reader.OpenBytes(bytes);
    EXPECT_TRUE(reader.FindSection('1'));
    reader.OpenBytes(bytes);
    // The search left the reader behind the marker line; reading the marker itself here shows that
    // opening the same bytes again went back to the first one.
    EXPECT_EQ(reader.NextLine(), "№1");
    reader.Open("b.plv");
    EXPECT_EQ(reader.NextLine(), "7+7=");
    reader.OpenBytes("");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.NextLine(), "");
}

TEST(TaskReaderTest, OpenStartsAfreshAtTheFirstByte) {
    TTempFolder folder;
    folder.Write("a.plv", "1+1=\n2+2=\n");
    folder.Write("b.plv", "7+7=\n");
    TTaskReader reader;
    reader.Open("a.plv");
    EXPECT_EQ(reader.NextLine(), "1+1=");
    // a.plv is left with "2+2=" unread, which must not turn up among the lines of b.plv.
    reader.Open("b.plv");
    EXPECT_EQ(reader.NextLine(), "7+7=");
    EXPECT_EQ(reader.NextLine(), "");
    reader.Open("a.plv");
    EXPECT_EQ(reader.NextLine(), "1+1=");
}

// Joins the copies into one string, empty when times is 0 or less. "1+1=\r\n" taken 30000 times
// makes 180000 bytes, more than two blocks of 65536, so the search for the marker behind them has
// to carry on from block to block.
std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

struct TSectionCase {
    const char* name;
    std::string bytes;
    // What must follow the \xB9 on the marker line; it may be empty, and then a bare \xB9 is the
    // marker.
    std::string level;
    bool found;
    std::string firstQuestion; // the next line after the search
};

// A marker is a whole line, compared after the line rules have been applied: CRs around it do no
// harm, but a blank behind it does, and in a CR-only file everything runs together into one line
// that matches nothing. Text behind a Ctrl-Z is skipped up to the LF, so a marker there is not
// found. In "marker across a block end" 65534 letters and the LF leave one byte of the first block
// for \xB9, and the 2 opens the next.
const TSectionCase kSectionCases[] = {
    {"second section",
     "\xB9"
     "1\n1+1=\n\n\xB9"
     "2\n2+2=\n",
     "2", true, "2+2="},
    {"first match wins",
     "\xB9"
     "2\n5+5=\n\n\xB9"
     "2\n6+6=\n",
     "2", true, "5+5="},
    {"CR LF marker",
     "head\r\n\xB9"
     "3\r\n3+3=\r\n",
     "3", true, "3+3="},
    {"marker on the last line without a line end",
     "x\n\xB9"
     "3",
     "3", true, ""},
    {"marker directly before an empty line",
     "\xB9"
     "1\n\n1+1=\n",
     "1", true, ""},
    {"marker ended by Ctrl-Z",
     "\xB9"
     "2\x1Ajunk\n3+3=\n",
     "2", true, "3+3="},
    {"no level digit", "\xB9\n1+1=\n", "", true, "1+1="},
    {"blank behind the marker",
     "\xB9"
     "1 \n1+1=\n",
     "1", false, ""},
    {"other level only",
     "\xB9"
     "1\n1+1=\n",
     "2", false, ""},
    {"UTF-8 copy",
     "\xE2\x84\x96"
     "1\n1+1=\n",
     "1", false, ""},
    {"CR-only line ends",
     "\xB9"
     "1\r1+1=\r",
     "1", false, ""},
    {"empty file", "", "1", false, ""},
    {"CRs before the marker",
     "\r\r\xB9"
     "2\n4+4=\n",
     "2", true, "4+4="},
    {"line of a CR and text before the marker",
     "\rx\n\xB9"
     "2\n8+8=\n",
     "2", true, "8+8="},
    {"marker behind a Ctrl-Z",
     "x\x1A\xB9"
     "2\n4+4=\n",
     "2", false, ""},
    {"marker behind a leading Ctrl-Z",
     "\x1A\xB9"
     "2\n4+4=\n",
     "2", false, ""},
    {"marker behind a second Ctrl-Z",
     "x\x1A\x1A\xB9"
     "2\n4+4=\n",
     "2", false, ""},
    {"marker across a block end",
     std::string(kBlock - 2, 'a') + "\n\xB9"
                                    "2\n7+7=",
     "2", true, "7+7="},
    {"marker after blocks of questions",
     Repeated("1+1=\r\n", 30000) + "\xB9"
                                   "2\r\n5+5=\r\n",
     "2", true, "5+5="},
};

class TSectionTest : public testing::TestWithParam<TSectionCase> {};

TEST_P(TSectionTest, FindsTheMarkerLine) {
    const TSectionCase& c = GetParam();
    TTempFolder folder;
    folder.Write("task.plv", c.bytes);
    TTaskReader reader;
    reader.Open("task.plv");
    EXPECT_EQ(reader.FindSection(c.level), c.found);
    if (!c.found) {
        // A search without a match uses up the rest of the file, so a caller has to open it again
        // before looking for another level.
        EXPECT_TRUE(reader.AtEnd());
    }
    // After a match the reader stands on the line behind the marker; after a miss firstQuestion is
    // empty, as is any read at the end.
    EXPECT_EQ(reader.NextLine(), c.firstQuestion);
}

TEST_P(TSectionTest, FindsTheMarkerLineInMemory) {
    const TSectionCase& c = GetParam();
    TTaskReader reader;
    reader.OpenBytes(c.bytes);
    EXPECT_EQ(reader.FindSection(c.level), c.found);
    EXPECT_EQ(reader.NextLine(), c.firstQuestion);
}

INSTANTIATE_TEST_SUITE_P(Markers, TSectionTest, testing::ValuesIn(kSectionCases),
                         CaseName<TSectionCase>);

TEST(TaskReaderTest, FindSectionTakesTheLevelAsACharacter) {
    TTempFolder folder;
    folder.Write("task.plv", "\xB9"
                             "1\n1+1=\n\n\xB9"
                             "3\n3+3=\n");
    TTaskReader reader;
    reader.Open("task.plv");
    EXPECT_TRUE(reader.FindSection('3'));
    EXPECT_EQ(reader.NextLine(), "3+3=");
}

TEST(TaskReaderTest, MissingFileFailsWithTheSystemWording) {
    TTempFolder folder;
    folder.Write("a.plv", "1+1=\n");
    TTaskReader reader;
    reader.Open("a.plv");
    try {
        reader.Open("none.plv");
        FAIL() << "no error";
    } catch (const TTaskFileError& error) {
        EXPECT_STREQ(error.what(), "No such file or directory");
    }
    // The file opened before is closed, not read on.
    EXPECT_TRUE(reader.AtEnd());
    // EXPECT_THROW checks only the type, so the inner try compares the message and throws the
    // error on. At the true end of a file NextLine gives empty text; after a failed Open it
    // throws, although AtEnd is true in both cases.
    EXPECT_THROW(
        {
            try {
                reader.NextLine();
            } catch (const TTaskFileError& error) {
                EXPECT_STREQ(error.what(), "Bad file descriptor");
                throw;
            }
        },
        TTaskFileError);
}

TEST(TaskReaderTest, NeverOpenedReaderFailsToRead) {
    TTaskReader reader;
    EXPECT_TRUE(reader.AtEnd());
    // The search just reports no match here, while NextLine throws.
    EXPECT_FALSE(reader.FindSection('1'));
    EXPECT_THROW(reader.NextLine(), TTaskFileError);
}

TEST(TaskReaderTest, ReadErrorFailsWithTheSystemWording) {
    // A regular file that opens but whose first bytes cannot be read.
    TTaskReader reader;
    // Offset 0 of this file is address 0 of the process, which is not mapped, so opening works and
    // the first read fails with EIO.
    reader.Open("/proc/self/mem");
    // A failed read does not count as the end, so a loop on AtEnd goes on to NextLine and meets
    // the error instead of taking the file for an empty one.
    EXPECT_FALSE(reader.AtEnd());
    try {
        reader.NextLine();
        FAIL() << "no error";
    } catch (const TTaskFileError& error) {
        EXPECT_STREQ(error.what(), "Input/output error");
    }
    // The error is not used up by the first throw, and a search reports it too instead of
    // returning false.
    EXPECT_THROW(reader.FindSection('1'), TTaskFileError);
}

TEST(TaskReaderTest, UnreadableFileFailsToOpen) {
    TTempFolder folder;
    folder.Write("task.plv", "\xB9"
                             "1\n1+1=\n");
    // An ASSERT, since with the file still readable the rest would prove nothing.
    ASSERT_EQ(::chmod("task.plv", 0), 0);
    // Both outcomes come back as text: the error's message, or "opened", which then fails the
    // comparison below.
    const TUnprivilegedRun run = RunUnprivileged([] {
        TTaskReader reader;
        try {
            reader.Open("task.plv");
        } catch (const TTaskFileError& error) {
            return std::string(error.what());
        }
        return std::string("opened");
    });
    if (!run.ran) {
        // Here output is shown as the reason for skipping; the skip leaves the test, so it is
        // never compared with the expected message.
        GTEST_SKIP() << run.output;
    }
    EXPECT_EQ(run.output, "Permission denied");
}

} // namespace
