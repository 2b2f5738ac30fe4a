#pragma once
#include "tools/lessons/QuestionRules.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A task file's text after the maker filled several of its levels in one go: what a teacher
// making a whole term asks for. Notes: what the child will see differently, as TMadeLevel says,
// each led by its level's name («2 уровень: …») where several levels are made.
struct TMadeText {
    std::string text;
    std::vector<std::string> notes;
};

// text: as the editor holds it (UTF-8, "\n" ending each line). Every level of digits gets
// questions by the same rules, each level shuffled on its own from the one seed, and the levels
// are put in the order given. Throws TMakerError, and then nothing is made.
TMadeText WithMadeLevels(std::string_view text, std::string_view digits,
                         const TQuestionRules& rules, std::uint64_t seed);
