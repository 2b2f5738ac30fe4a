#pragma once
#include <filesystem>

class TTeacherWindow;

// Shows in the teacher's window whose lessons it has open, the teacher's own, a class's, the
// samples or another folder's, and keeps its editors read-only where the teacher may not write,
// saying why. The window calls it whenever it opens a folder.
void ShowWhoseLessons(TTeacherWindow& window);

// The installed samples, which only the program's entry knows how to find.
void SetSamplesFolder(std::filesystem::path samples);
