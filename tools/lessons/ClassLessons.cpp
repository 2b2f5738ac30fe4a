/*
 * Picks the folder that a user's lessons are first copied from by walking a colon-separated list
 * of data folders and taking the first that fits.
 */
#include "tools/lessons/ClassLessons.h"

#include "quiz/Rules.h"

#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

fs::path ClassLessonsFolder(const char* xdgDataDirs) {
    // A variable that is set but empty counts as unset.
    std::string_view dirs = xdgDataDirs != nullptr && xdgDataDirs[0] != '\0'
                                ? std::string_view(xdgDataDirs)
                                : std::string_view("/usr/local/share:/usr/share");
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // Also passes over empty entries: in "share::/opt" only "/opt" is tried.
        if (!dir.starts_with('/')) {
            continue;
        }
        const fs::path folder = fs::path(dir) / "tikvara";
        std::error_code failed;
        // An entry that cannot be examined counts as unfit and the search goes on, since this form
        // does not throw. The result is the folder that holds kDataFolder, not kDataFolder itself.
        if (fs::is_directory(folder / kDataFolder, failed)) {
            return folder;
        }
    }
    return {};
}

fs::path LessonsSource(const char* xdgDataDirs, const fs::path& samples) {
    const fs::path classes = ClassLessonsFolder(xdgDataDirs);
    return classes.empty() ? samples : classes;
}
