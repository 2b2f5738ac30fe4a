#include "DataFolderChurn.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const kKindNames[] = {
    "restored",        "replaced by another",  "replaced by a new task",
    "truncated",       "filled with garbage",  "removed",
    "made unreadable", "made to fail on read", "swapped for a folder"};

} // namespace

TDataFolderChurn::TDataFolderChurn(const fs::path& sample, std::mt19937_64& random)
    : random(random) {
    std::string pattern = (fs::temp_directory_path() / "tikvara-soak-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder under " + pattern);
    }
    root = pattern;
    fs::create_directory(root / "ris");
    for (const auto& entry : fs::directory_iterator(sample)) {
        const std::string name = entry.path().filename().string();
        originals[name] = ReadFile(entry.path());
        (entry.path().extension() == ".plv" ? taskNames : pictureNames).push_back(name);
    }
    // Pictures beyond the sample's, so that long sections find some and miss others.
    for (const char* extra : {"10.jpg", "11.jpg", "12.jpg"}) {
        originals[extra] = originals["1.jpg"];
        pictureNames.push_back(extra);
    }
    for (const auto& [name, bytes] : originals) {
        if (name != "10.jpg" && name != "11.jpg" && name != "12.jpg") {
            Replace(name, bytes);
        }
    }
    fs::current_path(root);
}

TDataFolderChurn::~TDataFolderChurn() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(root, ignored);
}

void TDataFolderChurn::Replace(const std::string& name, const std::string& bytes) const {
    const fs::path path = root / "ris" / name;
    fs::remove_all(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

// A task file in CP1251 of a few sections, mostly good questions and now and then a bad one.
std::string TDataFolderChurn::GeneratedTask() {
    static const char* const kBadLines[] = {"x+1=",
                                            "5 + 3 =",
                                            "7:0=",
                                            "-2147483648:-1=",
                                            "",
                                            "\xB9"
                                            "1",
                                            "2147483648+1=",
                                            "$FFFFFFFF*2=",
                                            "7="};
    const char signs[] = {'+', '-', '*', ':'};
    const char sign = signs[random() % 4];
    std::string text;
    for (int level = 1; level <= 3; ++level) {
        if (random() % 5 == 0) {
            continue;
        }
        text += "\xB9" + std::to_string(level) + "\r\n";
        const int questions = static_cast<int>(random() % 15);
        for (int q = 0; q < questions; ++q) {
            if (random() % 10 == 0) {
                text += kBadLines[random() % std::size(kBadLines)];
            } else {
                text += std::to_string(random() % 13) + sign + std::to_string(random() % 13) + "=";
            }
            text += random() % 3 == 0 ? "\n" : "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

std::string TDataFolderChurn::Change() {
    ++changes;
    const bool task = random() % 2 == 0;
    const std::vector<std::string>& names = task ? taskNames : pictureNames;
    const std::string name = names[random() % names.size()];
    const fs::path path = root / "ris" / name;
    // Restoring comes up most, so that runs get far enough to end and to be marked.
    const std::uint64_t draw = random() % 14;
    const auto kind = draw < 6 ? TKind::Restore : static_cast<TKind>(draw - 5);
    const std::string& original = originals[name];
    switch (kind) {
    case TKind::Restore:
        Replace(name, original);
        break;
    case TKind::Other:
        Replace(name, originals[names[random() % names.size()]]);
        break;
    case TKind::Generated:
        Replace(name, task ? GeneratedTask() : originals[taskNames[0]]);
        break;
    case TKind::Truncate: {
        std::error_code error;
        if (fs::is_regular_file(path, error)) {
            // In place, so that a reader holding the file open sees it shrink.
            const auto size = fs::file_size(path, error);
            fs::resize_file(path, size == 0 ? 0 : random() % size, error);
        }
        break;
    }
    case TKind::Garbage: {
        std::string bytes(random() % 64, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        Replace(name, bytes);
        break;
    }
    case TKind::Remove:
        fs::remove_all(path);
        break;
    case TKind::NoPermission:
        Replace(name, original);
        chmod(path.c_str(), 0);
        break;
    case TKind::ReadError:
        // Exists as a regular file and fails on the first read, also for root, whom a missing
        // permission does not stop.
        fs::remove_all(path);
        fs::create_symlink("/proc/self/mem", path);
        break;
    case TKind::Folder:
        fs::remove_all(path);
        fs::create_directory(path);
        break;
    }
    return name + " " + kKindNames[static_cast<int>(kind)];
}
