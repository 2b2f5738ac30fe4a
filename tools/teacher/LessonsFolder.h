#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A folder that the lessons folder cannot be made in; what() is the teacher's message.
class TLessonsFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user's own lessons, $XDG_DATA_HOME/tikvara (by default ~/.local/share/tikvara), which the
// desktop launcher starts the program in once it holds the data folder "ris".
// xdgDataHome, home: the environment's values, nullptr when unset. Empty when neither helps.
std::filesystem::path LessonsFolder(const char* xdgDataHome, const char* home);

// Copies into lessons/ris every file of samples/ris that it lacks, making the folders on the way,
// and returns the names of the files copied. A file that is there, under any kind of name (a
// folder, a link), is never replaced, even when it appears while the copy is made; a copy shows
// under its name only once it is whole. Throws TLessonsFolderError.
std::vector<std::string> MakeLessonsFolder(const std::filesystem::path& samples,
                                           const std::filesystem::path& lessons);
