#pragma once
#include <string>

// Why an operand text that the program cuts out of a question line is no number, said in words a
// teacher can act on.
struct TCut {
    std::string line;
    std::string sign; // the section's sign, taken from its first question
    int signLine = 0; // the line of that first question; 0: it has none, the menu's is taken
    bool firstQuestion = false;
};

// named: set to the byte of text where the character stands that the reason names, npos for none.
std::string WhyNotANumber(const TCut& cut, const std::string& text, bool firstText,
                          std::size_t* named = nullptr);

// "вместо «x» (латинская буква) напишите «*»" for the first character of the line that stands
// where a sign should, or "" when it holds none.
std::string SignAdvice(const std::string& line);
