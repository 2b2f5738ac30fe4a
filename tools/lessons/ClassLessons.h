#pragma once
#include <filesystem>

// The lessons an administrator puts in place for every account of a machine, as the desktop
// launcher finds them: the first "tikvara" folder holding a data folder ris in $XDG_DATA_DIRS, in
// order, by default /usr/local/share:/usr/share; an entry that is not an absolute path is passed
// over. xdgDataDirs: the environment's value, nullptr when unset. Empty when there are none.
std::filesystem::path ClassLessonsFolder(const char* xdgDataDirs);

// What the user's own lessons folder is made from when it is first made: the class's lessons
// where there are some, else the installed samples.
std::filesystem::path LessonsSource(const char* xdgDataDirs, const std::filesystem::path& samples);
