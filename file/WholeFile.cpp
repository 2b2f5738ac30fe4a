/*
 * Reads a descriptor block by block and, on top of that, a whole regular file under a limit. The
 * path overload opens the file and hands it to the other, which checks Size() first and then
 * counts the bytes that really come.
 */
#include "file/WholeFile.h"

#include "file/FileError.h"
#include "file/FileKind.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t kBlock = 64 * 1024;

[[noreturn]] void TooLarge(std::int64_t limit) {
    throw TFileTooLarge("файл больше " + SizeWords(limit), EFBIG);
}

} // namespace

int ReadBlocks(int fd, const std::function<bool(const char*, std::size_t)>& take) {
    char block[kBlock];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        // The end of the file and a refusal both give 0, so a caller that refuses must remember it
        // itself, as ReadWholeFile does with tooLarge.
        if (got == 0 || !take(block, static_cast<std::size_t>(got))) {
            return 0;
        }
    }
}

std::string ReadWholeFile(const std::string& path, std::int64_t limit) {
    const TRegularFile file(path);
    if (!file.IsOpen()) {
        if (file.Error() != 0 && !file.NotRegular()) {
            throw TFileError(std::strerror(file.Error()), file.Error());
        }
        throw TFileError("это не обычный файл, а " + KindWord(file.Found()));
    }
    return ReadWholeFile(file, limit);
}

std::string ReadWholeFile(const TRegularFile& file, std::int64_t limit) {
    if (file.Size() > limit) {
        TooLarge(limit);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(file.Size()));
    const auto most = static_cast<std::size_t>(limit);
    bool tooLarge = false;
    const int error = ReadBlocks(file.Descriptor(), [&](const char* block, std::size_t size) {
        // The subtraction cannot wrap, as bytes never grows past most: with a limit of 100 and 60
        // held, 40 more fit and 41 are refused.
        tooLarge = size > most - bytes.size();
        if (!tooLarge) {
            bytes.append(block, size);
        }
        return !tooLarge;
    });
    if (error != 0) {
        throw TFileError(std::strerror(error), error);
    }
    if (tooLarge) {
        TooLarge(limit);
    }
    return bytes;
}

// Only exact multiples get the larger unit: 1572864 is 1536 КиБ, and 1500 stays in байт.
std::string SizeWords(std::int64_t bytes) {
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0) {
        return std::to_string(bytes >> 20) + " МиБ";
    }
    if (bytes >= (1 << 10) && bytes % (1 << 10) == 0) {
        return std::to_string(bytes >> 10) + " КиБ";
    }
    return std::to_string(bytes) + " байт";
}
