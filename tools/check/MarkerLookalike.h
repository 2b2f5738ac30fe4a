#pragma once
#include <optional>
#include <string>
#include <string_view>

// A line that a teacher meant as a level's marker but that the program does not take for one:
// the marker "№1" with blanks or tabs in or around it, or with "N", "#" or "No" for "№". The
// checker names such a line and --fix mends it.
struct TMarkerLookalike {
    char digit = '1';
    std::string sign; // what stands for "№": "N", "#", "No"; empty when only blanks are wrong
};

// nullopt for any other line, the marker itself among them. A line of any length is looked at
// only as far as the few bytes a marker takes.
std::optional<TMarkerLookalike> MarkerLookalike(std::string_view line);
