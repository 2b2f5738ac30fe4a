#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Turns CP1251 bytes into UTF-8, one-to-one: the byte 0x98, which CP1251 leaves unassigned and
// glibc rejects, becomes U+0098, so every byte sequence decodes and equal texts mean equal bytes.
// The C library's iconv gives each byte's character once; text then decodes by table, a piece at
// a time, so that a long line streams into its UTF-8 without a copy of its own.
class TCp1251Decoder {
public:
    // These throw TTaskFileError when the C library cannot convert from CP1251.
    std::string Decode(std::string_view bytes);
    // Appends the UTF-8 of bytes to out.
    void Append(std::string& out, std::string_view bytes);
    std::size_t Utf8Size(std::string_view bytes);
    // ASCII decodes to itself.
    static bool IsAscii(std::string_view bytes);

private:
    struct TCharacter {
        unsigned char size = 0; // 0: iconv has no character for the byte
        char bytes[3] = {};
    };
    using TTable = std::array<TCharacter, 256>;

    const TTable& Table();

    std::unique_ptr<TTable> table;
    bool lettersTakeTwo = false;
};
