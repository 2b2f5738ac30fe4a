#pragma once
#include <filesystem>
#include <optional>

// Where a symbolic link at path leads when it leads out of folder: a file saved through such a
// link would change something that is not the folder's, so it is named and left as it is.
// nullopt when path is no link, or one that stays inside folder. A link that leads nowhere is
// taken where it points.
std::optional<std::filesystem::path> LinkOutOf(const std::filesystem::path& path,
                                               const std::filesystem::path& folder);
