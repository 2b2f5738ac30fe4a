/*
 * Clears a path, then builds the requested kind of entry there from plain bytes, permissions,
 * links or a FIFO. Nothing of the old entry carries over, so the result depends only on the kind
 * and the good bytes. A step that fails throws, so no caller goes on with a half-made fixture.
 */
#include "tests/support/BrokenFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Small writes may sit in the stream's buffer, so a full disk can show up only at the flush.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void Fail(const char* what, const fs::path& path) {
    throw std::runtime_error(std::string(what) + " " + path.string() + ": " + std::strerror(errno));
}

} // namespace

void BreakFile(const fs::path& path, TBrokenFile kind, std::string_view good) {
    // Removes a link itself, not its target, and accepts a path where nothing stands.
    fs::remove_all(path);
    switch (kind) {
    case TBrokenFile::Missing:
        break;
    case TBrokenFile::Folder:
        fs::create_directory(path);
        break;
    case TBrokenFile::Truncated:
        // Rounds down: 10 good bytes leave 5, and a single byte leaves an empty file.
        WriteFile(path, good.substr(0, good.size() / 2));
        break;
    case TBrokenFile::Unreadable:
        WriteFile(path, good);
        if (chmod(path.c_str(), 0) != 0) {
            Fail("cannot take the permissions of", path);
        }
        break;
    case TBrokenFile::ReadError:
        // The kernel refuses to read a process's memory at offset 0, where nothing is mapped.
        fs::create_symlink("/proc/self/mem", path);
        break;
    case TBrokenFile::Fifo:
        if (mkfifo(path.c_str(), 0644) != 0) {
            Fail("cannot make the FIFO", path);
        }
        break;
    case TBrokenFile::DeviceLink:
        fs::create_symlink("/dev/zero", path);
        break;
    case TBrokenFile::Oversized:
        WriteFile(path, good);
        fs::resize_file(path, kOversizedBytes);
        break;
    }
}

const char* Describe(TBrokenFile kind) {
    // In the order of TBrokenFile.
    static const char* const kDescriptions[] = {
        "removed",
        "swapped for a folder",
        "cut to half",
        "made unreadable",
        "made to fail on read",
        "swapped for a FIFO",
        "swapped for a link to /dev/zero",
        "grown to 5 GiB with a hole",
    };
    // Catches a kind added without a text, but not two texts in the wrong order.
    static_assert(std::size(kDescriptions) == std::size(kBrokenFiles));
    return kDescriptions[static_cast<std::size_t>(kind)];
}
