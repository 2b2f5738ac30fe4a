#pragma once
#include "file/FileError.h"
#include "file/Versions.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// What the file unit's tests read back: files, folders and the versions kept.
namespace NFileTest {

namespace fs = std::filesystem;
using TNames = std::set<std::string>;

inline std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every name in the folder, hidden temporary files included.
inline TNames Names(const fs::path& folder) {
    TNames names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The bytes of each version of file kept in lessons, newest first.
inline std::vector<std::string> VersionBytes(const fs::path& lessons, const fs::path& file) {
    std::vector<std::string> bytes;
    for (const TVersion& version : TVersions(lessons).List(file)) {
        bytes.push_back(TVersions::Read(version));
    }
    return bytes;
}

template <class TAction> std::string FileErrorOf(TAction&& action) {
    try {
        action();
    } catch (const TFileError& error) {
        return error.what();
    }
    return "no error";
}

} // namespace NFileTest
