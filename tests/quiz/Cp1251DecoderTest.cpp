/*
 * Decodes single bytes and whole strings and compares the UTF-8 that comes out. One test runs
 * through all 256 byte values, the other pins down chosen characters.
 */
#include "quiz/Cp1251Decoder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The length of the UTF-8 sequence at text[0], 0 when it is not one well-formed character.
std::size_t OneCharacter(const std::string& text) {
    // For an empty text this reads the terminating zero, which gives length 1 against size 0, so
    // the result is 0.
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte tells the length: № is E2 84 96, and E2 means three bytes. Four-byte sequences
    // count as malformed, since no character of this code page needs one.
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

TEST(Cp1251DecoderTest, EveryByteIsOneDistinctCharacter) {
    TCp1251Decoder decoder;
    std::set<std::string> seen;
    std::string all;
    std::string allDecoded;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string decoded = decoder.Decode(byte);
        EXPECT_NE(OneCharacter(decoded), 0u) << "byte " << b;
        if (b < 0x80) {
            EXPECT_EQ(decoded, byte);
        }
        EXPECT_TRUE(seen.insert(decoded).second) << "byte " << b << " decodes like another";
        all += byte;
        allDecoded += decoded;
    }
    // Decoding all bytes at once must equal decoding them one by one, so no byte may depend on its
    // neighbours. The string starts with a zero byte, which must not end it.
    EXPECT_EQ(decoder.Decode(all), allDecoded);
}

TEST(Cp1251DecoderTest, KnownCharacters) {
    TCp1251Decoder decoder;
    EXPECT_EQ(decoder.Decode("\xB9"), "№");
    EXPECT_EQ(decoder.Decode("\x98"), "\u0098");
    // The literal is split before the a, which would otherwise be read as a hex digit of the
    // escape.
    EXPECT_EQ(decoder.Decode("\x98\x98"
                             "a\x98"),
              "\u0098\u0098a\u0098");
    EXPECT_EQ(decoder.Decode("\xC0\xFF\xA8\xB8\x88"), "АяЁё€");
    EXPECT_EQ(decoder.Decode(""), "");
}

} // namespace
