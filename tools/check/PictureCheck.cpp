#include "PictureCheck.h"

#include "picture/Picture.h"
#include "quiz/Rules.h"

#include <algorithm>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

namespace {

// n for the name "<n><extension>" whose n is decimal without leading zeros, as the program writes
// it; the largest is kept small, since a run never gets past 2147483647 answers.
std::optional<std::size_t> NumberOf(const std::string& name, std::string* extension) {
    constexpr std::size_t kLongestNumber = 9;
    const std::size_t digits = name.find_first_not_of("0123456789");
    const std::size_t count = digits == std::string::npos ? name.size() : digits;
    if (count == 0 || count > kLongestNumber || (name[0] == '0' && count > 1) ||
        (count < name.size() && name[count] != '.')) {
        return std::nullopt;
    }
    *extension = name.substr(count);
    return std::stoul(name.substr(0, count));
}

std::string ColourModelOf(const TPictureHeader& header) {
    switch (header.colours) {
    case TPictureHeader::TColours::Cmyk:
        return "CMYK";
    case TPictureHeader::TColours::Ycck:
        return "YCCK";
    default:
        return "";
    }
}

// What a cell's load and draws of the picture say, as the program's cells meet them, into
// state.error, which is also returned. Every row is decoded, by the program's decoder under its
// bounds, so that a picture damaged below what a cell shows of it is named too; a picture the
// cell refuses for its scans is refused here with the same error.
const std::string& Load(const std::string& path, TPictureCheck::TState& state) {
    try {
        const TPicture picture = TPicture::Load(path);
        state.width = picture.Width();
        state.height = picture.Height();
        state.facts.colourModel = ColourModelOf(picture.Header());
        state.decoding = picture.DecodeEveryRow();
    } catch (const TPictureError& error) {
        state.error = error.what();
    } catch (const std::bad_alloc&) {
        state.error = TPictureCheck::kOutOfMemory;
    }
    return state.error;
}

} // namespace

TPictureCheck::TPictureCheck(std::filesystem::path folder) : folder(std::move(folder)) {
    std::error_code failed;
    std::filesystem::directory_iterator entries(this->folder / kDataFolder, failed);
    for (; !failed && entries != std::filesystem::directory_iterator(); entries.increment(failed)) {
        const std::string name = entries->path().filename().string();
        const std::string path = kDataFolder + "/" + name;
        names.insert(path);
        std::string extension;
        const std::optional<std::size_t> number = NumberOf(name, &extension);
        if (number && extension == ".jpg") {
            if (*number < kDense) {
                numbered.resize(std::max(numbered.size(), *number + 1));
                numbered[*number] = true;
            }
            numbers.push_back(static_cast<std::int32_t>(*number));
        } else if (number) {
            // The listing's order is the file system's: the smallest name is the same every time.
            auto [other, added] = otherNames.emplace(*number, path);
            if (!added && path < other->second) {
                other->second = path;
            }
        }
    }
    // Without a listing every picture is looked up by its path, as the program does.
    listed = !failed;
    if (failed) {
        names.clear();
        numbers.clear();
    }
    std::sort(numbers.begin(), numbers.end());
    // Numbers have at most nine digits, so the one past them fits.
    std::size_t past = numbers.empty() ? 0 : static_cast<std::size_t>(numbers.back()) + 1;
    if (!otherNames.empty()) {
        past = std::max(past, otherNames.rbegin()->first + 1);
    }
    noneFrom = static_cast<std::int32_t>(past);
}

std::vector<std::int32_t> TPictureCheck::NumberedFrom(std::int32_t first) const {
    return {std::lower_bound(numbers.begin(), numbers.end(), first), numbers.end()};
}

TPictureCheck::TState& TPictureCheck::Check(const std::string& picture) {
    if (listed && !names.contains(picture)) {
        missing = {};
        return missing;
    }
    if (const auto known = seen.find(picture); known != seen.end()) {
        return known->second;
    }
    const std::string path = (folder / picture).string();
    TState state;
    state.file = FileKindOf(path);
    if (state.file.kind == TFileKind::TKind::Missing && !listed) {
        missing = {};
        return missing;
    }
    if (state.file.kind == TFileKind::TKind::Regular) {
        state.facts = ReadPictureFacts(path);
        Load(path, state);
    } else if (state.file.kind == TFileKind::TKind::Other) {
        // Start and Ok take it for a missing picture, but a tap loads it without asking.
        state.tapError = Load(path, state);
        state.error.clear();
    }
    return seen.emplace(picture, std::move(state)).first->second;
}
