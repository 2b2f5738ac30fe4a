/*
 * Turns a task file's bytes into UTF-8 text for the editor and the edited text back into bytes.
 * The constructor decodes line by line and records where each line starts in both forms. BytesFor
 * compares the edited lines with those records from both ends, copies the raw bytes of the lines
 * that match and encodes the rest as CP1251. Control characters travel through the editor as
 * visible pictures, made by AppendPicture and undone by EncodeLine.
 */
#include "TaskDocument.h"

#include "quiz/Cp1251.h"
#include "tools/check/TaskFileSave.h"

#include <algorithm>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// U+2400 and on: the pictures of the control characters, three bytes of UTF-8 each.
constexpr std::string_view kPictureLead = "\xE2\x90";
constexpr unsigned char kDelete = 0x7F;
// DEL needs its own value, as 0x80 + 0x7F would not be a UTF-8 continuation byte.
constexpr unsigned char kDeletePicture = 0xA1; // U+2421

// A tab is left as it is, because the editor can show it.
bool IsControl(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == kDelete; }

void AppendPicture(std::string& out, unsigned char control) {
    out += kPictureLead;
    // A CR, 0x0D, becomes E2 90 8D, which is U+240D.
    out += static_cast<char>(control == kDelete ? kDeletePicture : 0x80 + control);
}

// The control character whose picture begins at i, or -1.
int PictureAt(std::string_view text, std::size_t i) {
    // The subtraction needs i to be no greater than the size, or it would wrap round.
    if (text.size() - i < 3 || text.substr(i, 2) != kPictureLead) {
        return -1;
    }
    const auto last = static_cast<unsigned char>(text[i + 2]);
    if (last >= 0x80 && last < 0xA0) {
        return last - 0x80;
    }
    return last == kDeletePicture ? kDelete : -1;
}

// The bytes of a line without its end, CR LF or LF.
std::size_t ContentSize(std::string_view line) {
    // For "a\r\r\n" the content is "a\r": the first CR belongs to the line and is shown as a
    // picture.
    if (line.ends_with("\r\n")) {
        return line.size() - 2;
    }
    return line.ends_with('\n') ? line.size() - 1 : line.size();
}

// Every line of text, split at "\n": one more than its line ends.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    // "a\n" gives two lines, "a" and an empty one, and an empty text gives one empty line. The
    // constructor splits the bytes the same way, so the two can be compared by index.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// One line of the editor as CP1251, its control pictures back as the characters they show.
void EncodeLine(TCp1251& encoder, std::string_view line, std::size_t offset, std::string& out,
                std::vector<TUnencodable>& unencodable) {
    // start is where the text not yet encoded begins; flush encodes from there up to a picture or
    // the line's end.
    std::size_t start = 0;
    const auto flush = [&](std::size_t end) {
        std::vector<TUnencodable> found;
        out += encoder.Encode(line.substr(start, end - start), found);
        for (TUnencodable& character : found) {
            // Encode counts from the start of the piece it was given; adding both starts makes the
            // offset one into the whole shown text.
            character.offset += offset + start;
            unencodable.push_back(std::move(character));
        }
    };
    for (std::size_t i = line.find(kPictureLead); i != std::string_view::npos;
         i = line.find(kPictureLead, i + 1)) {
        const int control = PictureAt(line, i);
        // A character with the same lead bytes that is not one of these pictures stays in the run
        // and goes to the encoder like other text.
        if (control >= 0) {
            flush(i);
            out += static_cast<char>(control);
            start = i + 3;
        }
    }
    flush(line.size());
}

} // namespace

TTaskDocument::TTaskDocument(std::string read) : bytes(std::move(read)) {
    std::size_t skipped = 0;
    if (std::string_view(bytes).starts_with(kByteOrderMark)) {
        fromUtf8 = true;
        skipped = kByteOrderMark.size();
    } else {
        // Plain ASCII is not counted as UTF-8: its bytes mean the same in CP1251, so its untouched
        // lines can be kept.
        fromUtf8 = !TCp1251::IsAscii(bytes) && TCp1251::IsUtf8(bytes);
    }
    TCp1251 decoder;
    text.reserve(bytes.size() + bytes.size() / 4);
    const std::string_view all(bytes);
    for (std::size_t start = 0;;) {
        const std::size_t end = all.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
        byteStarts.push_back(start);
        textStarts.push_back(text.size());
        const std::string_view line = all.substr(start, next - start);
        std::size_t from = start == 0 ? skipped : 0;
        const std::size_t size = ContentSize(line);
        // i goes up to size itself, so that the run after the last control character is appended
        // too.
        for (std::size_t i = from; i <= size; ++i) {
            if (i < size && !IsControl(static_cast<unsigned char>(line[i]))) {
                continue;
            }
            const std::string_view run = line.substr(from, i - from);
            if (fromUtf8) {
                text.append(run);
            } else {
                decoder.Append(text, run);
            }
            if (i < size) {
                hasControls = true;
                AppendPicture(text, static_cast<unsigned char>(line[i]));
            }
            from = i + 1;
        }
        if (end == std::string_view::npos) {
            break;
        }
        text += '\n';
        start = next;
    }
    // The extra entry lets line i end where line i + 1 starts, for the last line as well. "a\r\n"
    // gives the byte starts 0, 3, 3 and the text starts 0, 2, 3.
    byteStarts.push_back(bytes.size());
    textStarts.push_back(text.size() + 1); // as if a last line end followed
}

std::string TTaskDocument::BytesFor(std::string_view shown) const {
    std::vector<TUnencodable> unencodable;
    std::string result = BytesFor(shown, unencodable);
    if (!unencodable.empty()) {
        const TUnencodable& first = unencodable.front();
        std::string message = "файл не сохранён: в строке " +
                              std::to_string(LineAt(shown, first.offset)) + " " +
                              CannotHold(first.character);
        if (unencodable.size() > 1) {
            message += " (всего таких знаков в тексте: " + std::to_string(unencodable.size()) + ")";
        }
        throw TUnencodableText(message, std::move(unencodable));
    }
    return result;
}

std::string TTaskDocument::BytesFor(std::string_view shown,
                                    std::vector<TUnencodable>& unencodable) const {
    // Returning early matters for a UTF-8 file: it keeps its encoding and its mark as long as
    // nothing has changed.
    if (shown == text && !byteStarts.empty()) {
        return bytes;
    }
    const std::vector<std::string_view> lines = LinesOf(shown);
    const std::size_t m = lines.size();
    const std::size_t n = byteStarts.empty() ? 0 : byteStarts.size() - 1;
    const auto textOf = [&](std::size_t i) {
        // The 1 taken off is the "\n" between lines, or the one imagined after the last.
        return std::string_view(text).substr(textStarts[i], textStarts[i + 1] - textStarts[i] - 1);
    };
    const auto rawOf = [&](std::size_t i) {
        return std::string_view(bytes).substr(byteStarts[i], byteStarts[i + 1] - byteStarts[i]);
    };
    std::size_t same = 0; // lines kept at the start
    std::size_t sameEnd = 0;
    // Lines kept from a UTF-8 file would mix two encodings in the output, so there both counts
    // stay 0 and every line is encoded anew.
    if (!fromUtf8) {
        while (same < std::min(n, m) && lines[same] == textOf(same)) {
            ++same;
        }
        // Taking same off the limit keeps a line from being counted at both ends. With A, A read
        // and A shown, same is 1 and sameEnd stays 0.
        while (sameEnd < std::min(n, m) - same &&
               lines[m - 1 - sameEnd] == textOf(n - 1 - sameEnd)) {
            ++sameEnd;
        }
    }
    std::string out;
    out.reserve(shown.size() + m);
    for (std::size_t i = 0; i < same; ++i) {
        const std::string_view raw = rawOf(i);
        const std::size_t content = ContentSize(raw);
        out += raw.substr(0, content);
        // The text may end sooner or go on past the file's last line.
        if (i + 1 < m) {
            // A last line read without an end needs one when text now follows it: "a\r\nb" shown
            // as "a\nb\nc" is written as "a\r\nb\r\nc".
            out += content < raw.size() ? raw.substr(content) : "\r\n";
        }
    }
    TCp1251 encoder;
    for (std::size_t j = same; j < m - sameEnd; ++j) {
        // The lines are views into shown, so the pointer difference is the line's offset in it.
        EncodeLine(encoder, lines[j], static_cast<std::size_t>(lines[j].data() - shown.data()), out,
                   unencodable);
        if (j + 1 < m) {
            out += "\r\n";
        }
    }
    // These lines close both the file read and the text shown, so their own line ends, or the lack
    // of one at the very end, are still right.
    for (std::size_t i = n - sameEnd; i < n; ++i) {
        out += rawOf(i);
    }
    return out;
}

int LineAt(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    // A "\n" at the offset itself is not counted, so it belongs to the line it ends.
    return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}
