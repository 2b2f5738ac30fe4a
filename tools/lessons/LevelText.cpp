/*
 * Rebuilds the text line by line: what stood before the marker, the marker, the new questions,
 * then what followed the old section.
 */
#include "tools/lessons/LevelText.h"

namespace {

// The views point into text. A final "\n" adds no empty line: "a\n" gives one line, "a\n\n" gives
// two.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

} // namespace

std::string WithLevel(std::string_view text, char digit, const std::vector<std::string>& lines) {
    const std::string marker = std::string("№") + digit;
    const std::vector<std::string_view> old = Lines(text);
    std::size_t at = 0;
    while (at < old.size() && old[at] != marker) {
        ++at;
    }
    std::string out;
    const auto add = [&](std::string_view line) { (out += line) += '\n'; };
    for (std::size_t i = 0; i < at && i < old.size(); ++i) {
        add(old[i]);
    }
    // Without the empty line the new marker would fall inside the section before it.
    if (at == old.size() && !old.empty() && !old.back().empty()) {
        add("");
    }
    add(marker);
    for (const std::string& line : lines) {
        add(line);
    }
    // Stops on the empty line itself, so the separator is copied below. With no marker, rest
    // starts past the end and nothing is copied.
    std::size_t rest = at + 1;
    while (rest < old.size() && !old[rest].empty()) {
        ++rest;
    }
    for (std::size_t i = rest; i < old.size(); ++i) {
        add(old[i]);
    }
    // A text that did not end its last line still does not.
    if (!text.empty() && text.back() != '\n' && rest < old.size()) {
        out.pop_back();
    }
    return out;
}
