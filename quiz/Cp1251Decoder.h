#pragma once
#include <iconv.h>
#include <string>
#include <string_view>

// Turns CP1251 bytes into UTF-8 through the C library's iconv, one-to-one: the byte 0x98, which
// CP1251 leaves unassigned and glibc rejects, becomes U+0098, so every byte sequence decodes and
// equal texts mean equal bytes.
class TCp1251Decoder {
public:
    TCp1251Decoder() = default;
    ~TCp1251Decoder();
    TCp1251Decoder(const TCp1251Decoder&) = delete;
    TCp1251Decoder& operator=(const TCp1251Decoder&) = delete;

    // Throws TTaskFileError when the C library cannot convert from CP1251.
    std::string Decode(std::string_view bytes);
    // ASCII decodes to itself.
    static bool IsAscii(std::string_view bytes);

private:
    void Convert(std::string_view bytes, std::string& out);

    iconv_t converter = reinterpret_cast<iconv_t>(-1);
};
