#pragma once
#include <string>

// What a teacher reads about a character that CP1251 cannot hold: the character, or its name when
// it cannot be seen, its code, and what to write instead, as in "символа «×» (U+00D7) нет в CP1251:
// напишите вместо него «*»".
std::string CannotHold(const std::string& character);
