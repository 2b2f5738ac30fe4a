/*
 * Owns a uniquely named folder from construction to destruction and replaces files inside it.
 */
#include "ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

TScratchFolder::TScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tikvara-fuzz-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch folder under " + pattern);
    }
    path = pattern;
}

TScratchFolder::~TScratchFolder() {
    std::error_code ignored;
    // Steps out first, since Enter may have made this the working folder; the error code keeps a
    // failure from throwing out of the destructor.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(path, ignored);
}

void TScratchFolder::Enter() const { std::filesystem::current_path(path); }

void TScratchFolder::Write(const std::filesystem::path& relative, std::string_view bytes) const {
    const auto target = path / relative;
    std::filesystem::remove_all(target);
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + target.string());
    }
}
