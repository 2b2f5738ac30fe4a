/*
 * Resolves a symbolic link and compares its target with the folder, both made canonical first.
 */
#include "file/LinkTarget.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool Inside(const fs::path& path, const fs::path& folder) {
    // Whole components are compared, so /a/ris2 is not inside /a/ris, as a plain string prefix
    // would have it.
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

} // namespace

std::optional<fs::path> LinkOutOf(const fs::path& path, const fs::path& folder) {
    std::error_code failed;
    if (!fs::is_symlink(fs::symlink_status(path, failed))) {
        return std::nullopt;
    }
    // Read by hand: weakly_canonical leaves a link that leads nowhere unresolved.
    fs::path target = fs::read_symlink(path, failed);
    if (failed) {
        return std::nullopt;
    }
    if (target.is_relative()) {
        // A relative target counts from the link's own folder, not the current one: ris/a.plv
        // leading to ../b gives ris/../b.
        target = path.parent_path() / target;
    }
    target = fs::weakly_canonical(target, failed);
    const fs::path home = fs::weakly_canonical(folder, failed);
    if (failed) {
        return target;
    }
    if (Inside(target, home)) {
        return std::nullopt;
    }
    return target;
}
