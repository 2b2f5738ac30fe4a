#pragma once
#include "FileKind.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

// Whether a picture that a run shows can be shown, each file looked at once however many levels
// need it, through the same loader as the program's cells. The data folder is listed once, so
// that a level of any length asks the system nothing for the pictures that are not there.
class TPictureCheck {
public:
    struct TState {
        TFileKind file;
        std::string error; // the picture error the child would see; empty when it loads
    };

    // folder: the one that holds "ris"
    explicit TPictureCheck(std::filesystem::path folder);
    // picture: as the program names it, "ris/3.jpg"
    const TState& Check(const std::string& picture);
    // Whether the data folder's listing lacks the picture numbered `number`, without building its
    // name: a level of millions of questions asks this for each of them.
    bool IsMissing(std::int32_t number) const;

private:
    std::filesystem::path folder;
    bool listed = false;
    std::unordered_set<std::string> names; // the data folder's entries, "ris/3.jpg"
    std::vector<bool> numbered;            // [n]: "ris/<n>.jpg" is listed
    std::map<std::string, TState> seen;
    TState missing;
};
