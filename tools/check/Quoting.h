#pragma once
#include <string>
#include <string_view>

// How the checker quotes what it found: text of the teacher's files in «», cut to a length that
// a report line can carry whatever the file holds, and paths as the shell reads them.

// The whole text, however long, in «», control characters shown by their pictures (␉, ␁…).
std::string Quoted(std::string_view text);
// A line of a task file, cut after its first kLongestQuote characters, so that it can still be
// found in the file.
std::string QuotedLine(std::string_view line);
// A message that may carry a line's text: long ones keep their start and their end around "…",
// so that "'1111…1111' is not a valid integer value" still reads as the message.
std::string QuotedMessage(std::string_view message);
// The text cut to at most `characters` UTF-8 characters at a character boundary, "…" added when
// anything was cut.
std::string CutText(std::string_view text, std::size_t characters);
// One word for a POSIX shell, quoted where needed and never taken for an option.
std::string ShellWord(const std::string& path);

inline constexpr std::size_t kLongestQuote = 60;
inline constexpr std::size_t kLongestMessage = 200;
