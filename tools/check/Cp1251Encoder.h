#pragma once
#include <cstddef>
#include <iconv.h>
#include <string>
#include <string_view>
#include <vector>

// A character that CP1251 cannot hold, where it stands in the UTF-8 text.
struct TUnencodable {
    std::size_t offset = 0; // of its first byte
    std::string character;  // its UTF-8 bytes
};

// Turns UTF-8 text into CP1251 bytes through the C library's iconv, the reverse of the engine's
// TCp1251Decoder: U+0098 becomes the byte 0x98 again, so a decoded task file encodes back byte for
// byte. Task files are what a child's run reads, so nothing is ever replaced by a lookalike here.
class TCp1251Encoder {
public:
    TCp1251Encoder() = default;
    ~TCp1251Encoder();
    TCp1251Encoder(const TCp1251Encoder&) = delete;
    TCp1251Encoder& operator=(const TCp1251Encoder&) = delete;

    // Every character that CP1251 cannot hold is left out of the bytes and listed in unencodable,
    // in the order of the text. Throws std::runtime_error when the C library has no CP1251.
    std::string Encode(std::string_view text, std::vector<TUnencodable>& unencodable);

private:
    void Convert(std::string_view text, std::size_t offset, std::string& out,
                 std::vector<TUnencodable>& unencodable);

    iconv_t converter = reinterpret_cast<iconv_t>(-1);
};

// What a teacher reads about a character that CP1251 cannot hold: the character, or its name when
// it cannot be seen, its code, and what to write instead, as in "символа «×» (U+00D7) нет в CP1251:
// напишите вместо него «*»".
std::string CannotHold(const std::string& character);

// True for text that is whole UTF-8, without overlong forms, surrogates or codes past U+10FFFF.
bool IsUtf8(std::string_view bytes);
