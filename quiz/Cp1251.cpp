/*
 * Converts between code page 1251 and UTF-8. Decoding looks each byte up in a table that iconv
 * fills when first needed, and Utf8Size tells how many bytes Append would add. Encoding searches a
 * second table, derived from the first and sorted by code point, so a failure to build the first
 * reaches both directions as a TTaskFileError. Pure ASCII text passes through without either
 * table. Decoding throws on a byte that has no character, whereas encoding collects what it cannot
 * convert and goes on.
 */
#include "quiz/Cp1251.h"

#include "quiz/Errors.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// The code page has no character at 0x98. The table gives it U+0098, so that the byte decodes and
// Encode turns it back into 0x98.
constexpr unsigned char kUnassigned = 0x98;
constexpr std::string_view kUnassignedUtf8 = "\xC2\x98";

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

[[noreturn]] void ThrowConversionFailure(int error) { throw TTaskFileError(std::strerror(error)); }

struct TConverter {
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    ~TConverter() {
        // iconv_open's failure value is no open converter and must not reach iconv_close.
        if (converter != kNoConverter) {
            iconv_close(converter);
        }
    }
};

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at the start of text, 0 when none is.
std::size_t WholeCharacter(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return 1;
    }
    // The text must not be empty. A length of 1 here means a byte that cannot start a character,
    // since ASCII has returned already.
    const std::size_t length = TCp1251::Utf8Length(lead);
    if (length == 1 || length > text.size() ||
        !std::all_of(text.begin() + 1, text.begin() + static_cast<std::ptrdiff_t>(length),
                     IsContinuation)) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[1]);
    // Overlong three- and four-byte forms, surrogates and codes past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
        return 0;
    }
    return length;
}

} // namespace

// A top bit set in one byte stays set in the OR: 0x41 | 0xE0 is 0xE1, so not ASCII. Empty text
// counts as ASCII.
bool TCp1251::IsAscii(std::string_view bytes) {
    // No early exit: the plain OR loop vectorises, and most task lines are all ASCII.
    unsigned char all = 0;
    for (char c : bytes) {
        all |= static_cast<unsigned char>(c);
    }
    return all < 0x80;
}

// Judges by the first byte alone. The answer 1 covers ASCII as well as bytes that start no
// character, 0x80 to 0xC1 and 0xF5 to 0xFF, so callers must tell these apart themselves.
std::size_t TCp1251::Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead <= 0xEF ? 3 : 1;
    }
    return lead >= 0xC2 ? 2 : 1;
}

bool TCp1251::IsUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = WholeCharacter(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

// Joins the payload bits without checking them, so the argument must be one whole, well-formed
// character. 0xD0 0x90 gives 0x10 << 6 | 0x10, which is 0x410. Empty input gives 0.
std::uint32_t TCp1251::CodePoint(std::string_view character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
    switch (character.size()) {
    case 2:
        return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    case 3:
        return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    case 4:
        return (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
               (byte(3) & 0x3Fu);
    default:
        return character.empty() ? 0 : byte(0);
    }
}

const TCp1251::TTable& TCp1251::Table() {
    if (table) {
        return *table;
    }
    const TConverter open;
    if (open.converter == kNoConverter) {
        ThrowConversionFailure(errno);
    }
    // Entries start with size 0, and a byte that iconv refuses keeps it: that is how the other
    // methods know a byte without a character. The table is stored only once complete, so a failed
    // build is tried again on the next call.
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
            // The room used up is the character's length: 0x88, the euro sign, leaves 0 of 3 bytes
            // and gets size 3.
            character.size = static_cast<unsigned char>(sizeof character.bytes - toLeft);
        }
    }
    // Worked out before the move below, which leaves built null. Utf8Size may read it only after
    // calling Table().
    lettersTakeTwo = std::all_of(built->begin() + 0xC0, built->end(),
                                 [](const TCharacter& letter) { return letter.size == 2; });
    table = std::move(built);
    return *table;
}

const TCp1251::TCodes& TCp1251::Codes() {
    if (codes) {
        return *codes;
    }
    const TTable& characters = Table();
    auto built = std::make_unique<TCodes>();
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        const TCharacter& character = characters[byte];
        // Bytes without a character stay out, or CodePoint would enter them as code 0. ASCII is
        // absent too, because Encode copies it directly.
        if (character.size > 0) {
            built->emplace_back(CodePoint({character.bytes, character.size}),
                                static_cast<char>(byte));
        }
    }
    // Encode's binary search relies on this order.
    std::sort(built->begin(), built->end());
    codes = std::move(built);
    return *codes;
}

std::size_t TCp1251::Utf8Size(std::string_view bytes) {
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
        // The shift also carries a bit into each neighbouring byte's bit 0, which this mask drops.
        // Only bits are counted, so the machine's byte order does not matter.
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
    // Each high byte adds one to the length: the three bytes 0xC4 0xE0 0x21 have two high ones and
    // give 5. No byte can lack a character here, as all letters are known to have size 2.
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

void TCp1251::Append(std::string& out, std::string_view bytes) {
    if (IsAscii(bytes)) {
        out.append(bytes);
        return;
    }
    const TTable& characters = Table();
    // Decoded a piece at a time into a buffer of its own, which stays in the cache, and appended
    // from there: the text itself is written once. Every character's three bytes are copied and
    // only its own kept, so that no branch decides by the byte.
    constexpr std::size_t kPiece = 1024;
    // Three bytes are written even for a shorter character, but the position moves by at most
    // three each time, so the last write of a full piece still fits.
    char decoded[3 * kPiece];
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, kPiece);
        char* to = decoded;
        for (char c : piece) {
            const TCharacter& character = characters[static_cast<unsigned char>(c)];
            if (character.size == 0) {
                // Pieces before this one are already in out when this throws.
                ThrowConversionFailure(EILSEQ);
            }
            std::memcpy(to, character.bytes, sizeof character.bytes);
            to += character.size;
        }
        out.append(decoded, static_cast<std::size_t>(to - decoded));
        bytes.remove_prefix(piece.size());
    }
}

std::string TCp1251::Decode(std::string_view bytes) {
    std::string out;
    Append(out, bytes);
    return out;
}

std::string TCp1251::Encode(std::string_view text, std::vector<TUnencodable>& unencodable) {
    std::string out;
    // Enough for any result, since each character becomes a single byte.
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        // Despite its name, this points past the leading ASCII run, at the first byte that is not
        // ASCII. The run is copied in one go.
        const auto ascii = std::find_if(
            rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (ascii != rest.begin()) {
            out.append(rest.begin(), ascii);
            at += static_cast<std::size_t>(ascii - rest.begin());
            continue;
        }
        std::size_t length = WholeCharacter(rest);
        if (length > 0) {
            const TCodes& byCode = Codes();
            const std::uint32_t code = CodePoint(rest.substr(0, length));
            const auto found =
                std::lower_bound(byCode.begin(), byCode.end(), code,
                                 [](const std::pair<std::uint32_t, char>& entry,
                                    std::uint32_t wanted) { return entry.first < wanted; });
            if (found != byCode.end() && found->first == code) {
                out += found->second;
                at += length;
                continue;
            }
        } else {
            // Malformed bytes are reported together as far as they look like one character: 0xE2
            // 0x82 0x41 gives an entry of two bytes, and 0x41 is then encoded as usual. A stray
            // continuation byte is an entry of its own.
            length = 1;
            while (length <
                       std::min(Utf8Length(static_cast<unsigned char>(rest[0])), rest.size()) &&
                   IsContinuation(rest[length])) {
                ++length;
            }
        }
        // The entry holds the byte offset in text, not in the result, where nothing takes its
        // place. Entries are added to those the caller's list already has.
        unencodable.push_back({at, std::string(rest.substr(0, length))});
        at += length;
    }
    return out;
}
