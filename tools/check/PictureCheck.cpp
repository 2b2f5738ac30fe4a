#include "PictureCheck.h"

#include "picture/Picture.h"

#include <system_error>
#include <utility>

TPictureCheck::TPictureCheck(std::filesystem::path folder) : folder(std::move(folder)) {}

const TPictureCheck::TState& TPictureCheck::Check(const std::string& picture) {
    if (const auto known = seen.find(picture); known != seen.end()) {
        return known->second;
    }
    const std::string path = (folder / picture).string();
    TState state;
    std::error_code failed;
    // The program tests for a file before it loads a picture, and a folder does not count.
    state.exists = std::filesystem::is_regular_file(path, failed);
    if (state.exists) {
        try {
            TPicture::Load(path);
        } catch (const TPictureError& error) {
            state.error = error.what();
        }
    }
    return seen.emplace(picture, std::move(state)).first->second;
}
