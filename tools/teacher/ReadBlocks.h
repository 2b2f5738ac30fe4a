#pragma once
#include <cstddef>
#include <functional>

// Reads an open file to its end a block at a time, as the teacher's window copies and loads
// files: take(bytes, size) receives each block and returns false to stop early. An interrupted
// read is repeated. Returns 0, or the errno of the read that failed.
int ReadBlocks(int fd, const std::function<bool(const char*, std::size_t)>& take);
