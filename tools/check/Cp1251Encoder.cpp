/*
 * Turns UTF-8 into CP1251 and words the advice for characters that do not fit. Encode cuts the
 * text at each U+0098 and hands the pieces between to Convert, which appends to the same output
 * and the same list of rejected characters. The iconv converter is opened by the first piece that
 * is not empty and kept for later calls, so one encoder must not serve two threads at once.
 * CannotHold and IsUtf8 need no encoder.
 */
#include "Cp1251Encoder.h"

#include "Quoting.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// What iconv_open returns on failure; here it also marks a converter not opened yet, so the
// destructor closes only a real one.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The two UTF-8 bytes of U+0098: (0xC2 & 0x1F) << 6 gives 0x80, and 0x98 & 0x3F adds 0x18. CP1251
// assigns nothing to byte 0x98, so this pair is handled apart from iconv.
constexpr std::string_view kUnassignedUtf8 = "\xC2\x98";
constexpr char kUnassigned = '\x98';

// The length of the UTF-8 sequence that lead begins; 1 for a byte that begins none.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead <= 0xEF ? 3 : 1;
    }
    // 0xC0 and 0xC1 could begin only overlong forms, so they count as no lead byte, like the
    // continuation bytes 0x80 to 0xBF.
    return lead >= 0xC2 ? 2 : 1;
}

// Joins the payload bits without checking the bytes. For "×", C3 97, that is 3 << 6 | 0x17 = 0xD7.
// A lone byte stands for itself.
std::uint32_t CodePoint(const std::string& character) {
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
        return byte(0);
    }
}

struct TAdvice {
    std::uint32_t from;
    std::uint32_t to;    // the last code of the range
    const char* name;    // for a character that cannot be seen; nullptr shows the character
    const char* instead; // what to write, or nullptr: leave it out
};

// Lookalikes of the signs, digits and blanks that editors and word processors put in.
const TAdvice kAdvice[] = {
    {0x2000, 0x200A, "особый пробел", nullptr},
    {0x200B, 0x200B, "пробел нулевой ширины", nullptr},
    {0x200C, 0x200D, "невидимый соединитель", nullptr},
    {0x2010, 0x2012, nullptr, "-"},
    {0x2015, 0x2015, nullptr, "-"},
    {0x202F, 0x202F, "узкий неразрывный пробел", nullptr},
    {0x205F, 0x205F, "особый пробел", nullptr},
    {0x2060, 0x2060, "невидимый разделитель", nullptr},
    {0x2212, 0x2212, nullptr, "-"},
    {0x2215, 0x2215, nullptr, ":"},
    {0x2217, 0x2217, nullptr, "*"},
    {0x2219, 0x2219, nullptr, "*"},
    {0x2236, 0x2236, nullptr, ":"},
    {0x22C5, 0x22C5, nullptr, "*"},
    {0x2715, 0x2716, nullptr, "*"},
    {0x2795, 0x2795, nullptr, "+"},
    {0x2796, 0x2796, nullptr, "-"},
    {0x2797, 0x2797, nullptr, ":"},
    {0x2A2F, 0x2A2F, nullptr, "*"},
    {0x3000, 0x3000, "особый пробел", nullptr},
    {0xFE63, 0xFE63, nullptr, "-"},
    {0xFEFF, 0xFEFF, "метка порядка байтов", nullptr},
    {0xFF0B, 0xFF0B, nullptr, "+"},
    {0xFF0D, 0xFF0D, nullptr, "-"},
    {0xFF1A, 0xFF1A, nullptr, ":"},
    {0xFF1D, 0xFF1D, nullptr, "="},
    {0x00D7, 0x00D7, nullptr, "*"},
    {0x00F7, 0x00F7, nullptr, ":"},
};

constexpr std::uint32_t kFullWidthZero = 0xFF10;

std::string Code(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

} // namespace

TCp1251Encoder::~TCp1251Encoder() {
    if (converter != kNoConverter) {
        iconv_close(converter);
    }
}

// Searching by bytes cannot hit the middle of a valid character, because 0xC2 occurs in UTF-8 only
// as a lead byte.
std::string TCp1251Encoder::Encode(std::string_view text, std::vector<TUnencodable>& unencodable) {
    std::string out;
    out.reserve(text.size());
    std::size_t offset = 0;
    for (;;) {
        const std::size_t cut = text.find(kUnassignedUtf8, offset);
        // On the last turn cut is npos; the huge length that results is clamped by substr to the
        // rest of the text.
        Convert(text.substr(offset, cut - offset), offset, out, unencodable);
        if (cut == std::string_view::npos) {
            return out;
        }
        out += kUnassigned;
        offset = cut + kUnassignedUtf8.size();
    }
}

void TCp1251Encoder::Convert(std::string_view text, std::size_t offset, std::string& out,
                             std::vector<TUnencodable>& unencodable) {
    if (text.empty()) {
        return;
    }
    if (converter == kNoConverter) {
        converter = iconv_open("CP1251", "UTF-8");
        if (converter == kNoConverter) {
            throw std::runtime_error(std::string("CP1251: ") + std::strerror(errno));
        }
    }
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        // A character takes at most one byte in CP1251.
        const std::size_t start = out.size();
        // Room for one byte per input byte left, so iconv cannot run out of space; what it did not
        // use is cut off again below.
        out.resize(start + inLeft);
        char* to = out.data() + start;
        std::size_t toLeft = inLeft;
        const std::size_t done = iconv(converter, &in, &inLeft, &to, &toLeft);
        out.resize(out.size() - toLeft);
        if (done != static_cast<std::size_t>(-1)) {
            break;
        }
        // EILSEQ or, at the end of the text, EINVAL: a character it cannot hold or no UTF-8 at
        // all. Either is named and passed over, so that every one of them is found in one go.
        const std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(*in)), inLeft);
        // iconv stops with in at the character it refused. Adding the piece's offset gives the
        // place in the whole text, not just in this piece.
        const std::size_t at = offset + static_cast<std::size_t>(in - text.data());
        // The length is at least 1 and at most what is left, so a sequence cut short at the end is
        // taken as it is and the loop always moves on.
        unencodable.push_back({at, std::string(in, length)});
        in += length;
        inLeft -= length;
        // Puts the converter back into its initial state before it goes on after the failure.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
}

std::string CannotHold(const std::string& character) {
    const std::uint32_t code = CodePoint(character);
    const TAdvice* advice = nullptr;
    for (const TAdvice& entry : kAdvice) {
        // The ranges in the table do not overlap, so at most one entry matches.
        if (code >= entry.from && code <= entry.to) {
            advice = &entry;
        }
    }
    std::string instead;
    // Full-width digits are worked out rather than listed: U+FF13 is 3 past the zero and gives
    // "3".
    if (code >= kFullWidthZero && code <= kFullWidthZero + 9) {
        instead = std::string(1, static_cast<char>('0' + (code - kFullWidthZero)));
    } else if (advice != nullptr && advice->instead != nullptr) {
        instead = advice->instead;
    }
    const bool hidden = advice != nullptr && advice->name != nullptr;
    std::string text =
        hidden ? "невидимого символа " + Quoted(advice->name) : "символа " + Quoted(character);
    text += " (" + Code(code) + ") нет в CP1251: ";
    if (!instead.empty()) {
        return text + "напишите вместо него " + Quoted(instead);
    }
    if (hidden) {
        return text + "уберите его";
    }
    return text + "замените его тем, что есть в CP1251: русскими или латинскими буквами, цифрами, "
                  "знаками «+», «-», «*», «:», «=»";
}

// Empty text counts as UTF-8, and so does plain ASCII.
bool IsUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(lead);
        // A byte of 0x80 or more with length 1 begins no sequence; the second test catches one cut
        // off by the end of the text.
        if (length == 1 || i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        // There is a second byte here, since the length is at least 2 and was checked against the
        // end.
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // Overlong three- and four-byte forms, surrogates and codes past U+10FFFF.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
            return false;
        }
        i += length;
    }
    return true;
}
