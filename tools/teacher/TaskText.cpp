/*
 * Turns the bytes of a task file into the text an editor shows and turns a byte offset in such
 * text into a line number.
 */
#include "TaskText.h"

#include "quiz/Cp1251.h"

#include <algorithm>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

TTaskText DecodeTaskFile(std::string_view bytes) {
    TTaskText result;
    std::string text;
    if (bytes.starts_with(kByteOrderMark)) {
        result.fromUtf8 = true;
        text = bytes.substr(kByteOrderMark.size());
    } else if (!TCp1251::IsAscii(bytes) && TCp1251::IsUtf8(bytes)) {
        result.fromUtf8 = true;
        text = bytes;
    } else {
        text = TCp1251().Decode(bytes);
    }
    result.text.reserve(text.size());
    // CR LF loses its CR here and keeps its LF on the next turn, so "a\r\nb\rc" becomes "a\nb\nc"
    // and only the second CR sets loneCr.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            result.text += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            result.loneCr = true;
            result.text += '\n';
        }
    }
    return result;
}

int LineAt(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}
