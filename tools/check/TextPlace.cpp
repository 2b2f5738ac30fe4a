/*
 * Finds a place by walking the text from its start up to the offset, which may lie past the end.
 */
#include "TextPlace.h"

TTextPlace PlaceOf(std::string_view text, std::size_t offset) {
    TTextPlace place;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const char c = text[i];
        // The CR of a CR LF pair changes neither count; its LF starts the new line.
        if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++place.line;
            place.column = 1;
        } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++place.column;
        }
    }
    return place;
}
