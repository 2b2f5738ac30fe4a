#include "DataFolderChurn.h"

#include "tests/support/BrokenFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TDataFolderChurn::TDataFolderChurn(const fs::path& sample, std::mt19937_64& random)
    : random(random) {
    for (const auto& entry : fs::directory_iterator(sample)) {
        const std::string name = entry.path().filename().string();
        originals[name] = ReadFile(entry.path());
        (entry.path().extension() == ".plv" ? taskNames : pictureNames).push_back(name);
        folder.Write("ris/" + name, originals[name]);
    }
    // Pictures beyond the sample's, so that long sections find some and miss others.
    for (const char* extra : {"10.jpg", "11.jpg", "12.jpg"}) {
        // Only remembered, not written: these names appear in the folder once a change picks them.
        originals[extra] = originals["1.jpg"];
        pictureNames.push_back(extra);
    }
}

// A task file in CP1251 of a few sections, mostly good questions and now and then a bad one.
std::string TDataFolderChurn::GeneratedTask() {
    // "\xB9\x31" is «№1», a marker among the questions: "\xB91" would be one hex escape.
    static const char* const kBadLines[] = {
        "x+1=",          "5 + 3 =",      "7:0=", "-2147483648:-1=", "", "\xB9\x31",
        "2147483648+1=", "$FFFFFFFF*2=", "7="};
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
    // Used both through folder and directly by the fs calls below, which rely on that folder being
    // the working directory.
    const fs::path path = "ris/" + name;
    // Restoring comes up most, so that runs get far enough to end and to be marked.
    const std::uint64_t draw = random() % 16;
    // Draws 0 to 5 restore, 6 to 9 give the enum values 1 to 4, and 10 to 15 are all capped to 5.
    // The cast ties these odds to the numbering of TKind, so reordering it shifts them.
    const auto kind = draw < 6 ? TKind::Restore : static_cast<TKind>(std::min<int>(draw - 5, 5));
    const std::string& original = originals[name];
    switch (kind) {
    case TKind::Restore:
        folder.Write(path, original);
        return name + " restored";
    case TKind::Other:
        // The other name comes from the same list and may be the same one, which then amounts to a
        // restore.
        folder.Write(path, originals[names[random() % names.size()]]);
        return name + " replaced by another";
    case TKind::Generated:
        // A picture gets a task file's text instead, so its name stays while its content is no
        // image.
        folder.Write(path, task ? GeneratedTask() : originals[taskNames[0]]);
        return name + " replaced by a new task";
    case TKind::Truncate: {
        std::error_code error;
        // An earlier change may have left something else under this name, which is then not
        // resized.
        if (fs::is_regular_file(path, error)) {
            // In place, so that a reader holding the file open sees it shrink.
            const auto size = fs::file_size(path, error);
            // The new size is always below the old one; the test for 0 avoids a remainder by zero.
            fs::resize_file(path, size == 0 ? 0 : random() % size, error);
        }
        return name + " truncated in place";
    }
    case TKind::Garbage: {
        std::string bytes(random() % 64, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        folder.Write(path, bytes);
        return name + " filled with garbage";
    }
    case TKind::Broken:
        // Handled below the switch, the only case that gets there.
        break;
    }
    const TBrokenFile broken = kBrokenFiles[random() % std::size(kBrokenFiles)];
    BreakFile(path, broken, original);
    return name + " " + Describe(broken);
}
