/*
 * Cuts text into lines that keep each byte in text, tail or end, so that joining them unchanged
 * gives the same text back. Splitting leaves number at 0; whoever wants line numbers from
 * TaskPlaceAt must set it first. The other functions work on plain strings and recognise CR-only
 * files and level markers.
 */
#include "TaskLines.h"

#include <utility>

namespace {

const std::string kMarkerSign = "№";
constexpr char kCtrlZ = '\x1A';
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr int kLevels = 3;

} // namespace

std::string TTaskLine::ProgramText() const {
    std::string read = text;
    std::erase(read, kCr);
    return read;
}

std::vector<TTaskLine> SplitTaskLines(const std::string& text) {
    std::vector<TTaskLine> lines;
    std::size_t start = 0;
    // Text that ends in an LF gets no extra empty line, and empty text gives no lines.
    while (start < text.size()) {
        const std::size_t lf = text.find(kLf, start);
        TTaskLine line;
        std::string content = text.substr(start, lf == std::string::npos ? lf : lf - start);
        start = lf == std::string::npos ? text.size() : lf + 1;
        if (lf != std::string::npos) {
            line.end = content.ends_with(kCr) ? "\r\n" : "\n";
            // end.size() - 1 is 1 for CR LF, which takes the CR off, and 0 for a lone LF. On a
            // last line without an LF a final CR stays in the content.
            content.resize(content.size() - (line.end.size() - 1));
        }
        const std::size_t ctrlZ = content.find(kCtrlZ);
        line.text = content.substr(0, ctrlZ);
        if (ctrlZ != std::string::npos) {
            line.tail = content.substr(ctrlZ);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string JoinTaskLines(const std::vector<TTaskLine>& lines) {
    std::string text;
    for (const TTaskLine& line : lines) {
        text += line.text + line.tail + line.end;
    }
    return text;
}

TTaskPlace TaskPlaceAt(const std::vector<TTaskLine>& lines, std::size_t offset) {
    std::size_t start = 0;
    for (const TTaskLine& line : lines) {
        if (offset < start + line.Size()) {
            const std::string bytes = line.text + line.tail;
            int column = 0;
            // Counts the bytes that do not continue a UTF-8 character, up to and including offset:
            // in "№1" offset 3 is the digit after the three bytes of "№", so the column is 2. An
            // offset in the line end gives the column of the last character, or 0 on an empty
            // line.
            for (std::size_t i = 0; i <= offset - start && i < bytes.size(); ++i) {
                column += (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80 ? 1 : 0;
            }
            return {line.number, column};
        }
        start += line.Size();
    }
    // An offset at or past the end belongs to the last line as a whole.
    return {lines.empty() ? 0 : lines.back().number, 0};
}

bool HasCrOnlyEnds(const std::string& text) {
    if (text.find(kLf) != std::string::npos) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == kCr && text[i + 1] != kCr) {
            return true;
        }
    }
    return false;
}

int MarkerLevel(const std::string& line) {
    // The length test makes the match exact: "№2" gives 2, while "№ 2" and "№2 " give 0, as does
    // "№4", whose digit is above kLevels.
    if (line.size() == kMarkerSign.size() + 1 && line.starts_with(kMarkerSign)) {
        const char digit = line.back();
        if (digit >= '1' && digit <= '0' + kLevels) {
            return digit - '0';
        }
    }
    return 0;
}
