/*
 * Builds the Russian sentence that tells a teacher what to do about one character the program
 * cannot read. The character's code point is looked up in a table of ranges, which gives either a
 * replacement to write or a name for something invisible. Full-width digits are worked out instead
 * of listed, and a character with no entry gets general advice on what may be written.
 */
#include "CannotHold.h"

#include "Quoting.h"
#include "quiz/Cp1251.h"

#include <cstdint>

namespace {

// Each entry of the table sets either name or instead and leaves the other null. Both ends of a
// range belong to it, so a single character has from equal to to.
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
    {0xFEFF, 0xFEFF, "метка начала файла", nullptr},
    {0xFF0B, 0xFF0B, nullptr, "+"},
    {0xFF0D, 0xFF0D, nullptr, "-"},
    {0xFF1A, 0xFF1A, nullptr, ":"},
    {0xFF1D, 0xFF1D, nullptr, "="},
    {0x00D7, 0x00D7, nullptr, "*"},
    {0x00F7, 0x00F7, nullptr, ":"},
};

// The ten full-width digits run on from this code in order, so they need no entries in the table.
constexpr std::uint32_t kFullWidthZero = 0xFF10;

} // namespace

std::string CannotHold(const std::string& character) {
    const std::uint32_t code = TCp1251::CodePoint(character);
    const TAdvice* advice = nullptr;
    // The loop does not stop at a match, so the last one would win. The ranges do not overlap, so
    // the table can stand in any order.
    for (const TAdvice& entry : kAdvice) {
        if (code >= entry.from && code <= entry.to) {
            advice = &entry;
        }
    }
    std::string instead;
    if (code >= kFullWidthZero && code <= kFullWidthZero + 9) {
        // For example, 0xFF13 is 3 above the full-width zero, which gives "3".
        instead = std::string(1, static_cast<char>('0' + (code - kFullWidthZero)));
    } else if (advice != nullptr && advice->instead != nullptr) {
        instead = advice->instead;
    }
    const bool hidden = advice != nullptr && advice->name != nullptr;
    std::string text =
        hidden ? "невидимый знак " + Quoted(advice->name) : "знак " + Quoted(character);
    text += " программа не прочтёт: ";
    // A replacement comes before removal: 0x00D7 gives "*", while 0x200B has only a name, so the
    // teacher is told to take it out.
    if (!instead.empty()) {
        return text + "напишите вместо него " + Quoted(instead);
    }
    if (hidden) {
        return text + "уберите его";
    }
    return text + "замените его русскими или латинскими буквами, цифрами, знаками «+», «-», «*», "
                  "«:», «=»";
}
