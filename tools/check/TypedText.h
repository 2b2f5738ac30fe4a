#pragma once
#include <string>
#include <string_view>
#include <vector>

// What the teacher's window does to text as it is typed or saved: the characters that --fix maps
// to the program's signs are mapped at once, visibly, so that a «×» typed in a question never
// stops a save. Only characters are changed, never a line added or a blank taken away, so the
// text stays where the teacher's cursor left it.

struct TTypedChange {
    int line = 0;     // from 1, of the text given
    int column = 0;   // of the character, in characters from 1 of that line
    std::string from; // "×"
    std::string to;   // "*"
    std::string text; // what the window shows: "вместо «×» (знак умножения) — «*»"
};

struct TTypedText {
    std::string text; // the text given, when changes is empty
    std::vector<TTypedChange> changes;
};

// text: UTF-8, lines ended by LF or CR LF. «×», «÷» and «−», which the file cannot hold, become
// «*», «:» and «-» wherever they stand; the dashes «–» and «—» become «-», and a non-breaking
// space a plain one, in the questions of a section before their "=", where the program would
// stumble on them: headings and answers keep them.
TTypedText MapTypedText(std::string_view text);
