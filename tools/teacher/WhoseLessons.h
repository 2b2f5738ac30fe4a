#pragma once
#include <filesystem>

class TTeacherWindow;

// Shows in the teacher's window whose lessons it has open, the teacher's own, a class's, the
// samples or another folder's, and keeps its editors read-only where the teacher may not write,
// saying why. The window calls it whenever it opens a folder.
void ShowWhoseLessons(TTeacherWindow& window);

// Throws the teacher's message of why the lessons open cannot be changed, when they cannot: every
// request that writes in the folder asks first, before any dialog opens.
void RefuseWritingIfReadOnly(const TTeacherWindow& window);

// What the window marks with this property, true, is left disabled while the lessons are
// read-only: the actions and buttons that write in the folder.
inline constexpr char kWritesProperty[] = "writesLessons";

// The installed samples, which only the program's entry knows how to find.
void SetSamplesFolder(std::filesystem::path samples);
