#include "Quoting.h"

namespace {

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The byte offset of the character `index` (from 0), or the text's size when it has fewer.
std::size_t CharacterOffset(std::string_view text, std::size_t index) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (StartsCharacter(text[i]) && seen++ == index) {
            return i;
        }
    }
    return text.size();
}

} // namespace

std::string Quoted(std::string_view text) {
    std::string quoted = "«";
    for (char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        // A control character would act on the terminal instead of showing: its picture, ␉ for
        // a tab, stands in for it.
        if (code < 0x20 || code == 0x7F) {
            const unsigned picture = code == 0x7F ? 0x2421 : 0x2400 + code;
            quoted += static_cast<char>(0xE0 | picture >> 12);
            quoted += static_cast<char>(0x80 | (picture >> 6 & 0x3F));
            quoted += static_cast<char>(0x80 | (picture & 0x3F));
        } else {
            quoted += byte;
        }
    }
    return quoted + "»";
}

std::string CutText(std::string_view text, std::size_t characters) {
    const std::size_t end = CharacterOffset(text, characters);
    if (end == text.size()) {
        return std::string(text);
    }
    return std::string(text.substr(0, end)) + "…";
}

std::string QuotedLine(std::string_view line) { return Quoted(CutText(line, kLongestQuote)); }

std::string QuotedMessage(std::string_view message) {
    // Counting stops early: the quote of a long message costs no more than the part it keeps.
    if (CharacterOffset(message, kLongestMessage) == message.size()) {
        return Quoted(message);
    }
    constexpr std::size_t kTail = kLongestMessage / 4;
    std::size_t tail = message.size();
    for (std::size_t kept = 0; kept < kTail; --tail) {
        kept += StartsCharacter(message[tail - 1]) ? 1 : 0;
    }
    const std::size_t head = CharacterOffset(message, kLongestMessage - kTail);
    return Quoted(std::string(message.substr(0, head)) + "…" + std::string(message.substr(tail)));
}

std::string ShellWord(const std::string& path) {
    // A word that starts with "-" would be read as an option by the command it is given to.
    const std::string word = path.starts_with("-") ? "./" + path : path;
    if (!word.empty() &&
        word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                               "0123456789_./-") == std::string::npos) {
        return word;
    }
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}
