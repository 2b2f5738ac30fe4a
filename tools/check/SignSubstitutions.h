#pragma once
#include <string_view>

// The characters that word processors and keyboards put where the program wants "*", ":" or "-",
// and which --fix and the teacher's window write as the program's signs.
struct TSignSubstitution {
    std::string_view from;
    std::string_view name;
    std::string_view to;
    // CP1251 holds it, so it is changed only in a question, before its "=", where the program
    // would stumble on it; one that CP1251 cannot hold is changed wherever it stands.
    bool storable;
};

inline constexpr TSignSubstitution kSignSubstitutions[] = {
    {"×", "знак умножения", "*", false}, {"÷", "знак деления", ":", false},
    {"−", "знак минуса", "-", false},    {"–", "среднее тире", "-", true},
    {"—", "длинное тире", "-", true},
};
