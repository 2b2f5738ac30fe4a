#include "tools/lessons/MadeLevels.h"

#include "tools/lessons/LevelText.h"
#include "tools/lessons/QuestionMaker.h"

TMadeText WithMadeLevels(std::string_view text, std::string_view digits,
                         const TQuestionRules& rules, std::uint64_t seed) {
    TQuestionMaker maker(seed);
    TMadeText made{std::string(text), {}};
    for (const char digit : digits) {
        // One generator for all, so that no two levels come out in the same order.
        TMadeLevel level = maker.Make(rules);
        made.text = WithLevel(made.text, digit, level.lines);
        for (std::string& note : level.notes) {
            // Which level a note is of, where there are several.
            made.notes.push_back(digits.size() > 1 ? std::string(1, digit) + " уровень: " + note
                                                   : std::move(note));
        }
    }
    return made;
}
