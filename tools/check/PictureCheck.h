#pragma once
#include "PictureFacts.h"
#include "file/FileKind.h"
#include "picture/Picture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// Whether a picture that a run shows can be shown, each file looked at once however many levels
// need it, through the same loader and decoder as the program's cells. The data folder is listed
// once, so that a level of any length asks the system nothing for the pictures that are not
// there.
class TPictureCheck {
public:
    struct TState {
        TFileKind file;
        std::string error;    // the picture error the child would see; empty when it shows
        std::string tapError; // of a file that is there but no regular file: what a tap shows
        TPictureFacts facts;
        int width = 0; // from the header, of a picture that loads
        int height = 0;
        // How a decode of its every row ends; Grey for one in printing colours too.
        TPicture::TDecoding decoding = TPicture::TDecoding::Whole;
        bool told = false; // its warnings are said once, at the first question that shows it
    };

    // folder: the one that holds "ris"
    explicit TPictureCheck(std::filesystem::path folder);
    // picture: as the program names it, "ris/3.jpg"
    TState& Check(const std::string& picture);
    // Whether the data folder's listing lacks the picture numbered `number`, without building its
    // name: a level of millions of questions asks this for each of them.
    bool IsMissing(std::int32_t number) const;
    // A file of the folder with the number's name but another case or extension, "ris/4.JPG".
    std::optional<std::string> SameNumber(std::int32_t number) const;
    // Whether SameNumber has one, without a copy of its name.
    bool HasSameNumber(std::int32_t number) const;
    // Whether the listing has no picture numbered `number` or more under any name: what each
    // question past the last picture of a long level asks, answered at once.
    bool NoneFrom(std::int32_t number) const { return listed && number >= noneFrom; }

    // The numbers n of the listing's "ris/<n>.jpg" from `first` on, ascending: the pictures that
    // a level of enough questions would show.
    std::vector<std::int32_t> NumberedFrom(std::int32_t first) const;

    // TState::error of a picture that took more memory to load than there was.
    static constexpr const char* kOutOfMemory = "не хватило памяти";

private:
    std::filesystem::path folder;
    bool listed = false;
    std::unordered_set<std::string> names; // the data folder's entries, "ris/3.jpg"
    // [n]: "ris/<n>.jpg" is listed, for n below kDense: a picture named with nine digits would
    // make a bit for every number below it, 125 MB. Those from kDense on are looked up in numbers.
    static constexpr std::size_t kDense = std::size_t{1} << 16;
    std::vector<bool> numbered;
    std::vector<std::int32_t> numbers;             // every n of "ris/<n>.jpg", ascending
    std::map<std::size_t, std::string> otherNames; // n: the first "ris/<n>.JPG", "ris/<n>.png"…
    std::int32_t noneFrom = 0; // past the largest n of `numbers` and `otherNames`
    std::map<std::string, TState> seen;
    TState missing;
};

inline bool TPictureCheck::IsMissing(std::int32_t number) const {
    if (!listed) {
        return false;
    }
    if (number < 0) {
        return true;
    }
    const std::int32_t shown = number == 0 ? 1 : number;
    if (static_cast<std::size_t>(shown) < numbered.size()) {
        return !numbered[static_cast<std::size_t>(shown)];
    }
    return shown >= noneFrom || !std::binary_search(numbers.begin(), numbers.end(), shown);
}

inline std::optional<std::string> TPictureCheck::SameNumber(std::int32_t number) const {
    // Nearly every folder has none, and a level of millions of questions asks for each.
    if (otherNames.empty()) {
        return std::nullopt;
    }
    const auto found = otherNames.find(static_cast<std::size_t>(number == 0 ? 1 : number));
    if (number < 0 || found == otherNames.end()) {
        return std::nullopt;
    }
    return found->second;
}

inline bool TPictureCheck::HasSameNumber(std::int32_t number) const {
    return !otherNames.empty() && number >= 0 &&
           otherNames.contains(static_cast<std::size_t>(number == 0 ? 1 : number));
}
