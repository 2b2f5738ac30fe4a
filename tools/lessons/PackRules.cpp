/*
 * Decides which files belong in a pack, for both directions: the export lists them with
 * PackFilesOf, and the reader tests each entry with IsPackFileName and LargestPackFile. Both sides
 * draw on the same task file names, placeholder and picture bound, so a change here alters what is
 * written and what is accepted together.
 */
#include "tools/lessons/PackRules.h"

#include "picture/PictureFile.h"
#include "quiz/Rules.h"
#include "quiz/TaskReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <system_error>

namespace {

// The order is also the order of these entries in a pack, so changing it changes the bytes of
// every pack that holds more than one of them.
constexpr std::array<std::string_view, 4> kTaskFiles = {"slog.plv", "vuch.plv", "umnog.plv",
                                                        "delen.plv"};
constexpr std::string_view kPlaceholder = "icon.jpg";

// Each number has one spelling: "7.jpg" gives 7, while "07.jpg" and "0.jpg" fall to the leading
// zero, ".jpg" to the length, "7a.jpg" to the end test, and "-7.jpg" and "1001.jpg" to the range.
// Digits too many for an int come back as an error.
std::optional<int> PictureNumber(std::string_view file) {
    if (!file.ends_with(".jpg") || file.size() < 5 || file[0] == '0') {
        return std::nullopt;
    }
    const std::string_view digits = file.substr(0, file.size() - 4);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1 ||
        number > kMostPictureNumber) {
        return std::nullopt;
    }
    return number;
}

bool IsTaskFile(std::string_view file) {
    return std::find(kTaskFiles.begin(), kTaskFiles.end(), file) != kTaskFiles.end();
}

// The name within ris, or empty for a name outside it.
std::string_view InDataFolder(std::string_view name) {
    // The result points into name, not into prefix. "ris/" gives an empty view as well, which
    // matches no allowed file.
    const std::string prefix = kDataFolder + "/";
    return name.starts_with(prefix) ? name.substr(prefix.size()) : std::string_view();
}

} // namespace

bool IsPackFileName(std::string_view name) {
    const std::string_view file = InDataFolder(name);
    return IsTaskFile(file) || file == kPlaceholder || PictureNumber(file).has_value();
}

// Any name that is not a task file gets the picture bound, even one no pack may hold, so names
// from outside go through IsPackFileName first.
std::int64_t LargestPackFile(std::string_view name) {
    return IsTaskFile(InDataFolder(name)) ? static_cast<std::int64_t>(kMaxLineBytes)
                                          : TPictureFile::kMostBytes;
}

std::vector<std::string> PackFilesOf(const std::filesystem::path& lessons) {
    std::vector<std::string> names;
    const std::filesystem::path folder = lessons / kDataFolder;
    // The error code keeps a missing or unreadable path from throwing: it counts as no file, and a
    // folder without ris gives an empty list.
    const auto isFile = [&](std::string_view file) {
        std::error_code failed;
        return std::filesystem::is_regular_file(folder / file, failed);
    };
    for (std::string_view file : kTaskFiles) {
        if (isFile(file)) {
            names.push_back(kDataFolder + "/" + std::string(file));
        }
    }
    if (isFile(kPlaceholder)) {
        names.push_back(kDataFolder + "/" + std::string(kPlaceholder));
    }
    // Asks for each number instead of listing the folder, which gives numeric order, 9.jpg before
    // 10.jpg, and lets gaps pass: 1.jpg and 3.jpg are both found without 2.jpg.
    for (int number = 1; number <= kMostPictureNumber; ++number) {
        const std::string file = std::to_string(number) + ".jpg";
        if (isFile(file)) {
            names.push_back(kDataFolder + "/" + file);
        }
    }
    return names;
}
