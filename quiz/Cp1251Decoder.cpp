#include "quiz/Cp1251Decoder.h"

#include "quiz/Errors.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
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
    for (unsigned byte = 0; byte < 0x80; ++byte) {
        (*built)[byte] = {1, {static_cast<char>(byte)}};
    }
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        TCharacter& character = (*built)[byte];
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
    lettersTakeTwo = std::all_of(built->begin() + 0xC0, built->end(),
                                 [](const TCharacter& letter) { return letter.size == 2; });
    table = std::move(built);
    return *table;
}

std::size_t TCp1251Decoder::Utf8Size(std::string_view bytes) {
    if (IsAscii(bytes)) {
        return bytes.size();
    }
    // Letters, 0xC0 to 0xFF, take two bytes each, so a text without the signs and punctuation of
    // 0x80 to 0xBF is measured by counting, eight bytes at a time, without the table.
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    std::size_t high = 0;
    std::size_t signs = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, bytes.data() + i, 8);
        const std::uint64_t top = eight & kTopBits;
        high += static_cast<std::size_t>(std::popcount(top));
        // A byte's bit 6 moves to its bit 7: set bit 7 and clear bit 6 mark 0x80 to 0xBF.
        signs += static_cast<std::size_t>(std::popcount(top & ~(eight << 1)));
    }
    for (; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        high += byte >> 7;
        signs += (byte >> 6) == 2;
    }
    const TTable& characters = Table();
    if (signs == 0 && lettersTakeTwo) {
        return bytes.size() + high;
    }
    std::size_t size = 0;
    bool unknown = false;
    for (char c : bytes) {
        const unsigned char length = characters[static_cast<unsigned char>(c)].size;
        size += length;
        unknown |= length == 0;
    }
    if (unknown) {
        ThrowConversionFailure(EILSEQ);
    }
    return size;
}

void TCp1251Decoder::Append(std::string& out, std::string_view bytes) {
    if (IsAscii(bytes)) {
        out.append(bytes);
        return;
    }
    const TTable& characters = Table();
    // Decoded a piece at a time into a buffer of its own, which stays in the cache, and appended
    // from there: the text itself is written once. Every character's three bytes are copied and
    // only its own kept, so that no branch decides by the byte.
    constexpr std::size_t kPiece = 1024;
    char decoded[3 * kPiece];
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, kPiece);
        char* to = decoded;
        for (char c : piece) {
            const TCharacter& character = characters[static_cast<unsigned char>(c)];
            if (character.size == 0) {
                ThrowConversionFailure(EILSEQ);
            }
            std::memcpy(to, character.bytes, sizeof character.bytes);
            to += character.size;
        }
        out.append(decoded, static_cast<std::size_t>(to - decoded));
        bytes.remove_prefix(piece.size());
    }
}

std::string TCp1251Decoder::Decode(std::string_view bytes) {
    std::string out;
    Append(out, bytes);
    return out;
}
