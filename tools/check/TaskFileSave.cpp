/*
 * Turns an editor's text into the bytes of a task file and saves them. The overload with a list
 * does the conversion: it encodes, collects what CP1251 cannot hold and then rewrites the line
 * ends. The other overload calls it and throws when the list is not empty. SaveTaskFile uses the
 * throwing one, and its argument is evaluated before SaveSafely starts, so such text is never
 * written.
 */
#include "TaskFileSave.h"

#include "TextPlace.h"

#include <string>
#include <utility>

namespace {

// True at an LF and at a CR with no LF after it. The CR of a CR LF pair gives false, so that the
// pair counts once.
bool EndsLine(std::string_view text, std::size_t i) {
    return text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
}

} // namespace

TUnencodableText::TUnencodableText(const std::string& message, std::vector<TUnencodable> characters)
    : TSaveError(message), characters(std::move(characters)) {}

std::string TaskFileBytes(std::string_view text) {
    std::vector<TUnencodable> unencodable;
    std::string bytes = TaskFileBytes(text, unencodable);
    if (!unencodable.empty()) {
        const TUnencodable& first = unencodable.front();
        std::string message = "файл не сохранён: в строке " +
                              std::to_string(PlaceOf(text, first.offset).line) + " " +
                              CannotHold(first.character);
        if (unencodable.size() > 1) {
            message += " (всего таких знаков в тексте: " + std::to_string(unencodable.size()) + ")";
        }
        // The message must be complete by now: first refers into the list that is moved away here.
        throw TUnencodableText(message, std::move(unencodable));
    }
    return bytes;
}

std::string TaskFileBytes(std::string_view text, std::vector<TUnencodable>& unencodable) {
    const std::string bytes = TCp1251().Encode(text, unencodable);
    // CR and LF are the same bytes in CP1251.
    std::string ended;
    ended.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The CR of a pair is dropped and its LF writes both bytes, so "a\r\nb" stays as it is and
        // "a\rb" becomes "a\r\nb".
        if (EndsLine(bytes, i)) {
            ended += "\r\n";
        } else if (bytes[i] != '\r') {
            ended += bytes[i];
        }
    }
    return ended;
}

void SaveTaskFile(const std::filesystem::path& path, std::string_view text) {
    SaveSafely(path, TaskFileBytes(text));
}
