/*
 * Tests how the bytes of a task file become text and back. DecodeTaskFile has to recognise UTF-8
 * or CP1251, turn each kind of line end into LF and report what it met; TaskFileBytes writes
 * CP1251 with CR LF. LineAt turns an offset in the decoded text into a line number.
 */
#include "tools/teacher/TaskText.h"
#include "tools/check/TaskFileSave.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string text;
    bool fromUtf8;
    // True as soon as one CR has no LF behind it, even when other lines end in CR LF.
    bool loneCr;
};

const DecodeCase kDecodeCases[] = {
    {"CP1251 with CR LF",
     "\xB9"
     "1\r\n\xE4\xE2\xE0 2+2=4\r\n",
     "№1\nдва 2+2=4\n", false, false},
    {"LF alone",
     "\xB9"
     "1\n1+1=2",
     "№1\n1+1=2", false, false},
    {"CR alone ends a line",
     "\xB9"
     "1\r1+1=2\r",
     "№1\n1+1=2\n", false, true},
    {"a lone CR inside CR LF lines", "1+\r1=\r\n", "1+\n1=\n", false, true},
    {"UTF-8 with a byte-order mark",
     "\xEF\xBB\xBF\xE2\x84\x96"
     "1\r\n3\xC3\x97"
     "4=\r\n",
     "№1\n3×4=\n", true, false},
    {"UTF-8 without one",
     "\xE2\x84\x96"
     "1\n",
     "№1\n", true, false},
    {"ASCII is not taken for UTF-8", "1+1=2\r\n", "1+1=2\n", false, false},
    {"the byte CP1251 leaves unassigned", "1\x98\r\n", "1\xC2\x98\n", false, false},
    // "Ђ" "Ђ" in CP1251 happens to be no valid UTF-8: a lead byte followed by a lead byte.
    {"CP1251 that starts like UTF-8", "\xD0\xD0", "РР", false, false},
    {"empty", "", "", false, false},
};

TEST(TaskTextTest, DecodesWhateverTheFileWasSavedAs) {
    for (const DecodeCase& test : kDecodeCases) {
        const TTaskText decoded = DecodeTaskFile(test.bytes);
        EXPECT_EQ(decoded.text, test.text) << test.name;
        EXPECT_EQ(decoded.fromUtf8, test.fromUtf8) << test.name;
        EXPECT_EQ(decoded.loneCr, test.loneCr) << test.name;
    }
}

TEST(TaskTextTest, EveryCp1251FileWithCrLfComesBackByteForByte) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n') {
            bytes += static_cast<char>(byte);
        }
        // Makes 16 lines, the first of 14 bytes since CR and LF are left out. The stray 0x80 keeps
        // the whole from being valid UTF-8, so it is read as CP1251.
        if (byte % 16 == 15) {
            bytes += "\r\n";
        }
    }
    EXPECT_EQ(TaskFileBytes(DecodeTaskFile(bytes).text), bytes);
}

TEST(TaskTextTest, FindsTheLineOfAnOffset) {
    const std::string text = "a\nbc\n\nd";
    EXPECT_EQ(LineAt(text, 0), 1);
    // A line feed belongs to the line it ends. An offset past the end, such as 100, gives the last
    // line.
    EXPECT_EQ(LineAt(text, 1), 1);
    EXPECT_EQ(LineAt(text, 2), 2);
    EXPECT_EQ(LineAt(text, 6), 4);
    EXPECT_EQ(LineAt(text, 100), 4);
}

} // namespace
