/*
 * Turns the bytes of a task file into editor text and back, and checks that both ways agree. The
 * document keeps the bytes it was made from; an edit is simply a different text given to BytesFor,
 * which compares it with what was shown. Lines left alone get their old bytes back, while changed
 * ones are written as CP1251 with CR LF. Two tables drive most of the tests, and the rest cover
 * characters that CP1251 lacks and finding a line by offset.
 */
#include "tools/teacher/TaskDocument.h"
#include "tools/check/TaskFileSave.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct DecodeCase {
    const char* name;
    // A std::string and not a char pointer, so that a case with the s suffix keeps its NUL and
    // what follows it.
    std::string bytes;
    std::string text;
    // False for plain ASCII too, although such bytes are also valid UTF-8.
    bool fromUtf8;
};

// CR LF and LF both show as a plain line end, and a byte-order mark does not show at all, so the
// text alone is not enough to restore the bytes: the document has to remember them.
const DecodeCase kDecodeCases[] = {
    {"CP1251 with CR LF",
     "\xB9"
     "1\r\n\xE4\xE2\xE0 2+2=4\r\n",
     "№1\nдва 2+2=4\n", false},
    {"LF alone",
     "\xB9"
     "1\n1+1=2",
     "№1\n1+1=2", false},
    // The program counts lines by LF, so a CR alone stays inside its line, shown.
    {"CR alone", "1+\r1=2\r\n3\r", "1+␍1=2\n3␍", false},
    {"a NUL, a Ctrl-Z and a DEL", "1\0+1\x1A=2\x7F\r\n"s, "1␀+1␚=2␡\n", false},
    {"a tab is a tab", "\t1+1=2\r\n", "\t1+1=2\n", false},
    {"UTF-8 with a byte-order mark",
     "\xEF\xBB\xBF\xE2\x84\x96"
     "1\r\n3\xC3\x97"
     "4=\r\n",
     "№1\n3×4=\n", true},
    {"UTF-8 without one",
     "\xE2\x84\x96"
     "1\n",
     "№1\n", true},
    {"ASCII is not taken for UTF-8", "1+1=2\r\n", "1+1=2\n", false},
    {"the byte CP1251 leaves unassigned", "1\x98\r\n", "1\xC2\x98\n", false},
    // "Ђ" "Ђ" in CP1251 happens to be no valid UTF-8: a lead byte followed by a lead byte.
    {"CP1251 that starts like UTF-8", "\xD0\xD0", "РР", false},
    {"empty", "", "", false},
};

TEST(TaskDocumentTest, ShowsWhateverTheFileWasSavedAs) {
    for (const DecodeCase& test : kDecodeCases) {
        const TTaskDocument document(test.bytes);
        EXPECT_EQ(document.Text(), test.text) << test.name;
        EXPECT_EQ(document.FromUtf8(), test.fromUtf8) << test.name;
        EXPECT_EQ(document.BytesFor(document.Text()), test.bytes) << test.name;
    }
}

TEST(TaskDocumentTest, EveryByteComesBackWhenNothingIsEdited) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
        // The endings take turns: byte 0 is followed by CR LF, byte 1 by a lone CR, byte 2 by
        // nothing. Bytes 10 and 13 are line-end characters themselves and so meet a CR from the
        // other side.
        bytes += byte % 3 == 0 ? "\r\n" : byte % 3 == 1 ? "\r" : "";
    }
    const TTaskDocument document(bytes);
    EXPECT_EQ(document.BytesFor(document.Text()), bytes);
    EXPECT_TRUE(document.HasControls());
}

struct EditCase {
    const char* name;
    std::string bytes;
    std::string shown; // what the editor holds after the teacher's edit
    std::string saved;
};

// In "a line put in between", a and b keep their LF and only the new x gets CR LF. A line that had
// no end, such as "1+1=2" with another added below, gets CR LF because it has none to keep.
const EditCase kEditCases[] = {
    {"the lines around an edit keep their bytes, the edited one is CP1251 with CR LF",
     "1+\r1=2\n\0x\n2+2=4\r\n5+5=1"s, "1+␍1=2\nС\n2+2=4\n5+5=1", "1+\r1=2\n\xD1\r\n2+2=4\r\n5+5=1"},
    {"a line added at the end of a file without a last line end", "1+1=2", "1+1=2\n2+2=4",
     "1+1=2\r\n2+2=4"},
    {"a line end added at the end", "1+1=2", "1+1=2\n", "1+1=2\r\n"},
    {"the last line end taken away", "1+1=2\n", "1+1=2", "1+1=2"},
    {"lines taken away in the middle", "a\r\nb\r\nc\nd\n", "a\nd\n", "a\r\nd\n"},
    {"a line put in between", "a\nb\n", "a\nx\nb\n", "a\nx\r\nb\n"},
    {"everything taken away", "a\r\nb", "", ""},
    {"a typed picture of a CR writes a CR", "a\r\n", "a␍b\n", "a\rb\r\n"},
    {"a file read as UTF-8 is written whole once edited", "\xEF\xBB\xBF№1\n1+1=2\n", "№1\n1+1=3\n",
     "\xB9"
     "1\r\n1+1=3\r\n"},
};

TEST(TaskDocumentTest, ReencodesOnlyWhatWasEdited) {
    for (const EditCase& test : kEditCases) {
        const TTaskDocument document(test.bytes);
        EXPECT_EQ(document.BytesFor(test.shown), test.saved) << test.name;
    }
}

// The overload with a list leaves such characters out and reports them; the one without throws.
// Offsets count UTF-8 bytes: "×" is at 7, and as it takes two bytes itself, "÷" is at 15, not 14.
TEST(TaskDocumentTest, NamesEveryCharacterCp1251CannotHoldWhereItStands) {
    const TTaskDocument document("1+1=2\r\n");
    const std::string shown = "1+1=2\n3×4=12\n5÷5=1";
    std::vector<TUnencodable> unencodable;
    EXPECT_EQ(document.BytesFor(shown, unencodable), "1+1=2\r\n34=12\r\n55=1");
    ASSERT_EQ(unencodable.size(), 2u);
    EXPECT_EQ(unencodable[0].character, "×");
    EXPECT_EQ(unencodable[0].offset, shown.find("×"));
    EXPECT_EQ(unencodable[1].offset, shown.find("÷"));
    try {
        document.BytesFor(shown);
        ADD_FAILURE() << "saved what CP1251 cannot hold";
    } catch (const TUnencodableText& error) {
        EXPECT_NE(std::string(error.what()).find("в строке 2"), std::string::npos) << error.what();
        EXPECT_EQ(error.Characters().size(), 2u);
    }
}

TEST(TaskDocumentTest, FindsTheLineOfAnOffset) {
    const std::string text = "a\nbc\n\nd";
    EXPECT_EQ(LineAt(text, 0), 1);
    EXPECT_EQ(LineAt(text, 1), 1);
    EXPECT_EQ(LineAt(text, 2), 2);
    EXPECT_EQ(LineAt(text, 6), 4);
    EXPECT_EQ(LineAt(text, 100), 4);
}

} // namespace
