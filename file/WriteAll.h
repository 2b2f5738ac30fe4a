#pragma once
#include <string_view>

// Writes every byte to fd, repeating interrupted and partial writes, as a write to a disk that
// fills or a network file system may leave them. Returns 0, or the errno of the write that
// failed (ENOSPC for one that wrote nothing and said no more).
int WriteAll(int fd, std::string_view bytes) noexcept;
