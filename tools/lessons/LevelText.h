#pragma once
#include <string>
#include <string_view>
#include <vector>

// A task file's text as the teacher's editor holds it (UTF-8, "\n" ending each line) with the
// questions of one level replaced by lines: the section after the first "№<digit>" line up to
// the first empty line, as a run reads it; with no such marker, a new section at the end after an
// empty line. Every other line stays as it was.
std::string WithLevel(std::string_view text, char digit, const std::vector<std::string>& lines);
