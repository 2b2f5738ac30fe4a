#pragma once
#include <string>
#include <vector>

// An operand text with what the program's number conversion would stumble on taken out: every
// blank behind the number, and tabs and non-breaking spaces before it, where only blanks may stand.
struct TTrimmedOperand {
    std::string text;
    std::vector<std::string> leading;  // names of what went before the number
    std::vector<std::string> trailing; // and behind it
};

TTrimmedOperand TrimOperand(const std::string& operand);

// "пробел, табуляция".
std::string JoinedNames(const std::vector<std::string>& names);
