#pragma once
#include "file/FileError.h"
#include "file/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Reading a file to its end, for those who hold the whole of it: the checker's fixes, the
// editors of the teacher's window, the copies of the samples.

// Reads the open file from its position to its end a block at a time: take(bytes, size) gets
// each block and returns false to stop early. An interrupted read is repeated. Returns 0, or the
// errno of the read that failed. No allocation: the block is on the stack.
int ReadBlocks(int fd, const std::function<bool(const char*, std::size_t)>& take);

// The bytes of a regular file, at most limit of them. Throws TFileTooLarge when it holds more,
// also when it has grown past the limit since it was opened, and TFileError with the reason in
// the user's words (the system's wording, or «это не обычный файл, а канал») when it cannot be
// read; Errno() is ENOENT when there is no file.
std::string ReadWholeFile(const std::string& path, std::int64_t limit);
std::string ReadWholeFile(const TRegularFile& file, std::int64_t limit);

// "1 МиБ", "64 КиБ", "100 байт": a limit as the messages give it.
std::string SizeWords(std::int64_t bytes);
