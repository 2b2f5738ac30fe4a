#include "PictureCheck.h"

#include "picture/Picture.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

namespace {

// n for the name "<n>.jpg" as the program builds it, decimal without leading zeros; the largest
// is kept small, since a run never gets past 2147483647 answers and a name is only a name.
std::optional<std::size_t> PictureNumber(const std::string& name) {
    constexpr std::size_t kLongestNumber = 9;
    const std::size_t digits = name.size() - std::min<std::size_t>(name.size(), 4);
    if (digits == 0 || digits > kLongestNumber || !name.ends_with(".jpg") ||
        (name[0] == '0' && digits > 1)) {
        return std::nullopt;
    }
    std::size_t number = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return std::nullopt;
        }
        number = number * 10 + static_cast<std::size_t>(name[i] - '0');
    }
    return number;
}

} // namespace

TPictureCheck::TPictureCheck(std::filesystem::path folder) : folder(std::move(folder)) {
    std::error_code failed;
    std::filesystem::directory_iterator entries(this->folder / "ris", failed);
    for (; !failed && entries != std::filesystem::directory_iterator(); entries.increment(failed)) {
        const std::string name = entries->path().filename().string();
        names.insert("ris/" + name);
        if (const std::optional<std::size_t> number = PictureNumber(name)) {
            numbered.resize(std::max(numbered.size(), *number + 1));
            numbered[*number] = true;
        }
    }
    // Without a listing every picture is looked up by its path, as the program does.
    listed = !failed;
    if (failed) {
        names.clear();
    }
}

bool TPictureCheck::IsMissing(std::int32_t number) const {
    const auto index = static_cast<std::size_t>(number == 0 ? 1 : number);
    return listed && (number < 0 || index >= numbered.size() || !numbered[index]);
}

const TPictureCheck::TState& TPictureCheck::Check(const std::string& picture) {
    if (listed && !names.contains(picture)) {
        return missing;
    }
    if (const auto known = seen.find(picture); known != seen.end()) {
        return known->second;
    }
    const std::string path = (folder / picture).string();
    TState state;
    state.file = FileKindOf(path);
    if (state.file.kind == TFileKind::TKind::Missing && !listed) {
        return missing;
    }
    if (state.file.kind == TFileKind::TKind::Regular) {
        try {
            TPicture::Load(path);
        } catch (const TPictureError& error) {
            state.error = error.what();
        }
    }
    return seen.emplace(picture, std::move(state)).first->second;
}
