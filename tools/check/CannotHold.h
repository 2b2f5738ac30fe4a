#pragma once
#include <string>

// What a teacher reads about a character that CP1251 cannot hold, in the teacher's words: the
// character, or its name when it cannot be seen, and what to write instead, as in "знак «×»
// программа не прочтёт: напишите вместо него «*»".
std::string CannotHold(const std::string& character);
