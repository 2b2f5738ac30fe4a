/*
 * Creates a uniquely named folder, moves the process into it, and undoes both at the end. The
 * working directory belongs to the whole process, so nested folders must end in reverse order.
 */
#include "TempFolder.h"

#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <vector>

TTempFolder::TTempFolder() : previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tikvara-quiz-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in NUL.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder = name.data();
    // mkdtemp gives access to the owner alone.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                    std::filesystem::perms::others_exec);
    std::filesystem::current_path(folder);
}

TTempFolder::~TTempFolder() {
    // Errors are dropped because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(folder, ignored);
}

void TTempFolder::Write(const std::string& path, const std::string& bytes) const {
    const std::filesystem::path file = folder / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when flushed, so success is tested here.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}
