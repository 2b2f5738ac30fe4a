#pragma once
#include <cstddef>
#include <string_view>

// Where a byte of an editor's UTF-8 text stands, as the teacher reads it: the line, counted from 1
// by LF, CR LF or a lone CR as the saved file will end them, and the column, in characters from 1.
struct TTextPlace {
    int line = 1;
    int column = 1;
};

TTextPlace PlaceOf(std::string_view text, std::size_t offset);
