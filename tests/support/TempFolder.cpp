/*
 * Gives a test its own working folder: the constructor makes one and moves the process into it,
 * and the destructor moves back and deletes it. WritePicture and Copy produce bytes and pass them
 * to Write, which alone touches the folder's files. The working folder belongs to the whole
 * process, so nested objects must end in reverse order.
 */
#include "tests/support/TempFolder.h"

#include "quiz/Boards.h"
#include "tests/support/JpegWriter.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

TTempFolder::TTempFolder() : previous(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "tikvara-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder under " + pattern);
    }
    folder = pattern;
    // mkdtemp makes the folder with mode 0700; this widens it to 0755.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    fs::current_path(folder);
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    // Leaves the folder before deleting it. Errors are dropped because a destructor must not
    // throw.
    fs::current_path(previous, ignored);
    fs::remove_all(folder, ignored);
}

void TTempFolder::Write(const fs::path& relative, std::string_view bytes) const {
    const fs::path file = folder / relative;
    fs::create_directories(file.parent_path());
    fs::remove_all(file);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out errors of bytes still in the buffer.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void TTempFolder::WritePicture(const fs::path& relative, TRgb colour) const {
    Write(relative, SolidJpeg(kCellSide, kCellSide, colour));
}

void TTempFolder::Copy(const fs::path& source, const fs::path& relative) const {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + source.string());
    }
    Write(relative, std::string(std::istreambuf_iterator<char>(in), {}));
}
