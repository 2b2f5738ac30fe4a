#pragma once
#include <filesystem>
#include <map>
#include <string>

// Whether a picture that a run shows can be shown, each file looked at once however many levels
// need it, through the same loader as the program's cells.
class TPictureCheck {
public:
    struct TState {
        bool exists = false;
        std::string error; // the picture error the child would see; empty when it loads
    };

    explicit TPictureCheck(std::filesystem::path folder);
    // picture: as the program names it, "ris/3.jpg"
    const TState& Check(const std::string& picture);

private:
    std::filesystem::path folder;
    std::map<std::string, TState> seen;
};
