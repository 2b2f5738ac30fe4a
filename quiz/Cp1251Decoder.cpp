#include "quiz/Cp1251Decoder.h"

#include "quiz/Errors.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

constexpr unsigned char kUnassigned = 0x98;
constexpr std::string_view kUnassignedUtf8 = "\xC2\x98";

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

[[noreturn]] void ThrowConversionFailure(int error) { throw TTaskFileError(std::strerror(error)); }

struct TConverter {
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    ~TConverter() {
        if (converter != kNoConverter) {
            iconv_close(converter);
        }
    }
};

} // namespace

bool TCp1251Decoder::IsAscii(std::string_view bytes) {
    // No early exit: the plain OR loop vectorises, and most task lines are all ASCII.
    unsigned char all = 0;
    for (char c : bytes) {
        all |= static_cast<unsigned char>(c);
    }
    return all < 0x80;
}

const TCp1251Decoder::TTable& TCp1251Decoder::Table() {
    if (table) {
        return *table;
    }
    const TConverter open;
    if (open.converter == kNoConverter) {
        ThrowConversionFailure(errno);
    }
    auto built = std::make_unique<TTable>();
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        TCharacter& character = (*built)[byte - 0x80];
        if (byte == kUnassigned) {
            character.size = kUnassignedUtf8.size();
            std::memcpy(character.bytes, kUnassignedUtf8.data(), kUnassignedUtf8.size());
            continue;
        }
        char in = static_cast<char>(byte);
        char* from = &in;
        std::size_t fromLeft = 1;
        char* to = character.bytes;
        std::size_t toLeft = sizeof character.bytes;
        if (iconv(open.converter, &from, &fromLeft, &to, &toLeft) != static_cast<std::size_t>(-1)) {
            character.size = static_cast<unsigned char>(sizeof character.bytes - toLeft);
        }
    }
    table = std::move(built);
    return *table;
}

std::size_t TCp1251Decoder::Utf8Size(std::string_view bytes) {
    if (IsAscii(bytes)) {
        return bytes.size();
    }
    const TTable& characters = Table();
    std::size_t size = 0;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            ++size;
        } else if (const unsigned char length = characters[byte - 0x80].size) {
            size += length;
        } else {
            ThrowConversionFailure(EILSEQ);
        }
    }
    return size;
}

void TCp1251Decoder::Append(std::string& out, std::string_view bytes) {
    if (IsAscii(bytes)) {
        out.append(bytes);
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + Utf8Size(bytes));
    const TTable& characters = Table();
    char* to = out.data() + start;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            *to++ = c;
            continue;
        }
        const TCharacter& character = characters[byte - 0x80];
        std::memcpy(to, character.bytes, character.size);
        to += character.size;
    }
}

std::string TCp1251Decoder::Decode(std::string_view bytes) {
    std::string out;
    Append(out, bytes);
    return out;
}
