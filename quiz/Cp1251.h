#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A character that CP1251 cannot hold, where it stands in the UTF-8 text.
struct TUnencodable {
    std::size_t offset = 0; // of its first byte
    std::string character;  // its UTF-8 bytes
};

// The text codec of task files, which are CP1251 on disk and UTF-8 in the program, one-to-one:
// the byte 0x98, which CP1251 leaves unassigned and glibc rejects, is U+0098, so every byte
// sequence decodes, equal texts mean equal bytes, and a decoded file encodes back byte for byte.
// The C library's iconv gives each byte's character once, into one table; text then decodes by
// that table, a piece at a time, so that a long line streams into its UTF-8 without a copy of its
// own, and encodes by the same table read backwards.
class TCp1251 {
public:
    // These throw TTaskFileError when the C library cannot convert from CP1251.
    std::string Decode(std::string_view bytes);
    // Appends the UTF-8 of bytes to out.
    void Append(std::string& out, std::string_view bytes);
    std::size_t Utf8Size(std::string_view bytes);
    // ASCII decodes to itself.
    static bool IsAscii(std::string_view bytes);

    // Every character that CP1251 cannot hold, and every piece of the text that is no UTF-8 (a
    // lead byte with the continuation bytes that follow it), is left out of the bytes and listed
    // in unencodable, in the order of the text. Throws like Decode.
    std::string Encode(std::string_view text, std::vector<TUnencodable>& unencodable);

    // True for text that is whole UTF-8, without overlong forms, surrogates or codes past U+10FFFF.
    static bool IsUtf8(std::string_view bytes);
    // The length of the UTF-8 sequence that lead begins; 1 for a byte that begins none.
    static std::size_t Utf8Length(unsigned char lead);
    // The code of one whole UTF-8 character.
    static std::uint32_t CodePoint(std::string_view character);

private:
    struct TCharacter {
        unsigned char size = 0; // 0: iconv has no character for the byte
        char bytes[3] = {};
    };
    using TTable = std::array<TCharacter, 256>;
    // The codes of the bytes 0x80 to 0xFF with their bytes, by code.
    using TCodes = std::vector<std::pair<std::uint32_t, char>>;

    const TTable& Table();
    const TCodes& Codes();

    std::unique_ptr<TTable> table;
    std::unique_ptr<TCodes> codes;
    bool lettersTakeTwo = false;
};
