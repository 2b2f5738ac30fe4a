/*
 * Builds the input files of the benchmarks: two kinds of large task file of an exact size, and a
 * small data folder with its pictures. The two large writers first ask HasSize whether the file is
 * already there, then stream blocks of about 1 MiB, so memory stays small whatever the size.
 * WriteDataFolder has no such check and writes its files anew on each call. Failures to open or
 * write are thrown.
 */
#include "TaskFiles.h"

#include "Jpeg.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace {

// A path that stat cannot read, such as a missing file, counts as the wrong size, so the callers
// go on to write it.
bool HasSize(const std::string& path, std::uint64_t bytes) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) == bytes;
}

} // namespace

void WriteLongTaskFile(const std::string& path, std::uint64_t bytes) {
    if (HasSize(path, bytes)) {
        return;
    }
    const std::string marker = "\xB9"
                               "2\r\n";
    if (bytes < marker.size() + 8) {
        throw std::runtime_error("a task file needs at least 13 bytes");
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error(path + ": " + std::strerror(errno));
    }
    std::string block;
    std::uint64_t left = bytes - marker.size();
    unsigned n = 0;
    bool written = true;
    while (left > 0 && written) {
        block.clear();
        while (block.size() < (1u << 20) && left > 0) {
            // The two numbers run through 169 pairs before repeating: n = 27 gives "1+2=".
            std::string line = std::to_string(n % 13) + "+" + std::to_string(n / 13 % 13) + "=";
            ++n;
            // The last question is padded with blanks after its "=" to land on the exact size.
            if (left < line.size() + 2 + 16) {
                // With 20 bytes left, "0+0=" is padded to 18 and CR LF fills the rest. Otherwise
                // at least 16 bytes remain for the next line, so resize never cuts a question
                // short.
                line.resize(static_cast<std::size_t>(left - 2), ' ');
            }
            line += "\r\n";
            block += line;
            left -= line.size();
        }
        written = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    }
    written = written && std::fwrite(marker.data(), 1, marker.size(), file) == marker.size();
    // fclose comes first so that the file is closed even after a failed write; it also reports
    // errors in flushing the buffered bytes.
    if (std::fclose(file) != 0 || !written) {
        throw std::runtime_error(path + ": cannot write");
    }
}

void WriteLongLineFile(const std::string& path, const std::string& head, std::uint64_t lineBytes,
                       char fill, const std::string& tail) {
    if (HasSize(path, head.size() + lineBytes + 2 + tail.size())) {
        return;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error(path + ": " + std::strerror(errno));
    }
    bool written = std::fwrite(head.data(), 1, head.size(), file) == head.size();
    const std::string block(1 << 20, fill);
    // A lineBytes of 0 skips the loop and leaves an empty line.
    for (std::uint64_t left = lineBytes; left > 0 && written;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        written = std::fwrite(block.data(), 1, n, file) == n;
        left -= n;
    }
    const std::string end = "\r\n" + tail;
    written = written && std::fwrite(end.data(), 1, end.size(), file) == end.size();
    if (std::fclose(file) != 0 || !written) {
        throw std::runtime_error(path + ": cannot write");
    }
}

void WriteDataFolder(const std::filesystem::path& folder, int questions, int width, int height) {
    const std::filesystem::path ris = folder / "ris";
    std::filesystem::create_directories(ris);
    std::ofstream task(ris / "slog.plv", std::ios::binary);
    task << "\xB9"
            "1\r\n";
    for (int i = 0; i < questions; ++i) {
        task << "12+12=\r\n";
    }
    task << "\r\n";
    // Catches a failed open too, as the stream then stays in its failed state.
    if (!task.flush()) {
        throw std::runtime_error("cannot write the task file");
    }
    for (int n = 1; n <= questions; ++n) {
        WriteWholeFile((ris / (std::to_string(n) + ".jpg")).string(), EncodeJpeg(width, height, n));
    }
    WriteWholeFile((ris / "icon.jpg").string(), EncodeJpeg(width, height, 0));
}
