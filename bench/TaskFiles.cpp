#include "TaskFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

void WriteLongTaskFile(const std::string& path, std::uint64_t bytes) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) == bytes) {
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
            std::string line = std::to_string(n % 13) + "+" + std::to_string(n / 13 % 13) + "=";
            ++n;
            // The last question is padded with blanks after its "=" to land on the exact size.
            if (left < line.size() + 2 + 16) {
                line.resize(static_cast<std::size_t>(left - 2), ' ');
            }
            line += "\r\n";
            block += line;
            left -= line.size();
        }
        written = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    }
    written = written && std::fwrite(marker.data(), 1, marker.size(), file) == marker.size();
    if (std::fclose(file) != 0 || !written) {
        throw std::runtime_error(path + ": cannot write");
    }
}
