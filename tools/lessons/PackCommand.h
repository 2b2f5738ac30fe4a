#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The commands of tikvara-teacher that need no window and no display: --export-pack FILE
// [FOLDER], --import-pack FILE [--to FOLDER]. Messages go to err. Returns the exit status (0 done,
// 1 refused, 2 a wrong call), or nullopt when the arguments ask for the window.
// arguments: as main gets them, the program's name first. lessons: the user's lessons folder.
std::optional<int> RunPackCommand(const std::vector<std::string>& arguments,
                                  const std::string& lessons, std::ostream& err);
