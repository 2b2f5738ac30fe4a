/*
 * Checks the CP1251 codec in both directions, and its static UTF-8 helpers. One test takes all 256
 * bytes through Decode and Encode, singly and then as one string; the others compare fixed
 * literals or walk tables of cases. Encode drops what the code page lacks and reports it through
 * its second argument, so the tests look at both the bytes and that list.
 */
#include "quiz/Cp1251.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The length of the UTF-8 sequence at text[0], 0 when it is not one well-formed character.
std::size_t OneCharacter(const std::string& text) {
    // An empty text is fine here: text[0] is then the terminating NUL, whose length of 1 differs
    // from the size of 0.
    const auto lead = static_cast<unsigned char>(text[0]);
    // The high bits of the lead give the length: for № (E2 84 96), E2 & F0 is E0, so 3. Four-byte
    // leads give 0, as no CP1251 character lies past U+FFFF.
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                                                       : 0;
    if (length == 0 || length != text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

TEST(Cp1251Test, EveryByteIsOneDistinctCharacterAndEncodesBack) {
    TCp1251 codec;
    std::set<std::string> seen;
    std::string all;
    std::string allDecoded;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string decoded = codec.Decode(byte);
        EXPECT_NE(OneCharacter(decoded), 0u) << "byte " << b;
        if (b < 0x80) {
            EXPECT_EQ(decoded, byte);
        }
        // The insertion fails on a repeat, so 256 successes prove that no two bytes share a
        // character.
        EXPECT_TRUE(seen.insert(decoded).second) << "byte " << b << " decodes like another";
        EXPECT_EQ(codec.Utf8Size(byte), decoded.size()) << "byte " << b;
        std::vector<TUnencodable> unencodable;
        EXPECT_EQ(codec.Encode(decoded, unencodable), byte) << "byte " << b;
        EXPECT_TRUE(unencodable.empty()) << "byte " << b;
        all += byte;
        allDecoded += decoded;
    }
    // The joined strings show that a character decodes and encodes the same among neighbours as
    // alone.
    EXPECT_EQ(codec.Decode(all), allDecoded);
    EXPECT_EQ(codec.Utf8Size(all), allDecoded.size());
    std::vector<TUnencodable> unencodable;
    EXPECT_EQ(codec.Encode(allDecoded, unencodable), all);
    EXPECT_TRUE(unencodable.empty());
}

TEST(Cp1251Test, KnownCharacters) {
    TCp1251 codec;
    EXPECT_EQ(codec.Decode("\xB9"), "№");
    EXPECT_EQ(codec.Decode("\x98"), "\u0098");
    // The literal is split because a hex escape takes in every hex digit after it: \x98a would be
    // a single escape.
    EXPECT_EQ(codec.Decode("\x98\x98"
                           "a\x98"),
              "\u0098\u0098a\u0098");
    EXPECT_EQ(codec.Decode("\xC0\xFF\xA8\xB8\x88"), "АяЁё€");
    EXPECT_EQ(codec.Decode(""), "");
    std::vector<TUnencodable> unencodable;
    EXPECT_EQ(codec.Encode("№1\r\n\u0098Ёё€", unencodable), "\xB9"
                                                            "1\r\n\x98\xA8\xB8\x88");
    EXPECT_TRUE(unencodable.empty());
}

struct TEncodeCase {
    const char* name;
    std::string text;
    std::string bytes;
    // Offsets count bytes of the UTF-8 text, not characters: in "×a÷—" and the apple, the signs
    // take 2 bytes, the letter 1 and the dash 3, so the apple is at 2 + 1 + 2 + 3 = 8.
    std::vector<std::pair<std::size_t, std::string>> unencodable; // offset, character
};

// Malformed input also fixes how bytes are grouped: a cut E2 84 is named as one piece, and so is a
// whole surrogate, while stray continuation bytes and the overlong C0 AF are named byte by byte.
const TEncodeCase kEncodeCases[] = {
    {"empty", "", "", {}},
    {"multiplication sign", "2×3", "23", {{1, "×"}}},
    {"three of them, each named",
     "×a÷—\U0001F34E",
     "a\x97",
     {{0, "×"}, {3, "÷"}, {8, "\U0001F34E"}}},
    {"a lead byte alone",
     "\xD0"
     "a",
     "a",
     {{0, "\xD0"}}},
    {"a lead byte at the end", "a\xE2\x84", "a", {{1, "\xE2\x84"}}},
    {"a stray continuation byte", "\x80\xBF", "", {{0, "\x80"}, {1, "\xBF"}}},
    {"an overlong slash", "\xC0\xAF", "", {{0, "\xC0"}, {1, "\xAF"}}},
    {"a surrogate", "\xED\xA0\x80", "", {{0, "\xED\xA0\x80"}}},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "", {{0, "\xF4\x90\x80\x80"}}},
};

TEST(Cp1251Test, EncodeNamesWhatItCannotHoldAndKeepsTheRest) {
    TCp1251 codec;
    for (const TEncodeCase& c : kEncodeCases) {
        SCOPED_TRACE(c.name);
        std::vector<TUnencodable> unencodable;
        EXPECT_EQ(codec.Encode(c.text, unencodable), c.bytes);
        std::vector<std::pair<std::size_t, std::string>> named;
        for (const TUnencodable& character : unencodable) {
            named.emplace_back(character.offset, character.character);
        }
        EXPECT_EQ(named, c.unencodable);
    }
}

struct TLeadCase {
    unsigned first;
    unsigned last;
    std::size_t length;
};

// The ranges cover all 256 values without a gap. Bytes that can't begin a well-formed sequence,
// such as 80, C1 or F5, count as length 1.
const TLeadCase kLeadCases[] = {
    {0x00, 0x7F, 1}, {0x80, 0xBF, 1}, {0xC0, 0xC1, 1}, {0xC2, 0xDF, 2},
    {0xE0, 0xEF, 3}, {0xF0, 0xF4, 4}, {0xF5, 0xFF, 1},
};

TEST(Cp1251Test, Utf8LeadLengths) {
    for (const TLeadCase& c : kLeadCases) {
        // The counter is wider than a byte: an unsigned char would wrap from 0xFF to 0 and the
        // last range would never end.
        for (unsigned lead = c.first; lead <= c.last; ++lead) {
            EXPECT_EQ(TCp1251::Utf8Length(static_cast<unsigned char>(lead)), c.length)
                << "lead " << lead;
        }
    }
}

struct TUtf8Case {
    const char* name;
    std::string bytes;
    bool utf8;
};

// The cases sit on the edges of validity: F4 8F BF BF is U+10FFFF and passes, F4 90 80 80 is one
// past it. E0 9F BF would spell U+07FF, which fits in two bytes, so it's overlong.
const TUtf8Case kUtf8Cases[] = {
    {"empty", "", true},
    {"ASCII", "1+2=3", true},
    {"Cyrillic, the sign and an apple", "№1 ё × \U0001F34E", true},
    {"the largest code", "\xF4\x8F\xBF\xBF", true},
    {"CP1251 letters", "\xC0\xFF", false},
    {"a cut character", "\xD0", false},
    {"a lead byte before ASCII",
     "\xD0"
     "a",
     false},
    {"a stray continuation byte", "a\x80", false},
    {"overlong two bytes", "\xC1\xBF", false},
    {"overlong three bytes", "\xE0\x9F\xBF", false},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
    {"a surrogate", "\xED\xA0\x80", false},
    {"past U+10FFFF", "\xF4\x90\x80\x80", false},
};

TEST(Cp1251Test, IsUtf8) {
    for (const TUtf8Case& c : kUtf8Cases) {
        EXPECT_EQ(TCp1251::IsUtf8(c.bytes), c.utf8) << c.name;
    }
}

// One character of each length from 1 to 4 bytes. For №, E2 84 96 gives 0x2000 + 0x100 + 0x16 =
// 0x2116.
TEST(Cp1251Test, CodePoints) {
    EXPECT_EQ(TCp1251::CodePoint("A"), 0x41u);
    EXPECT_EQ(TCp1251::CodePoint("\u0098"), 0x98u);
    EXPECT_EQ(TCp1251::CodePoint("№"), 0x2116u);
    EXPECT_EQ(TCp1251::CodePoint("\U0001F34E"), 0x1F34Eu);
}

} // namespace
