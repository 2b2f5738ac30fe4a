#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Where photos chosen together go, so that a teacher gives a whole level its pictures at once:
// the first to the picture that question (from 1) shows, "ris/1.jpg" for questions 1 and 2, each
// next photo to the next question's picture. count photos, as many files.
std::vector<std::string> PhotoPlaces(int question, std::size_t count);

// Whether a photo's name comes before another's in the order a person reads them, the runs of
// digits by their value ("2.jpg" before "10.jpg") and the rest by its bytes; the order the photos
// chosen together are put in, however the file dialog listed them.
bool NameBefore(std::string_view a, std::string_view b);
