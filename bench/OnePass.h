#pragma once
#include <cstdint>
#include <string>

// The least any reading of a task file can do: one pass over its bytes, read in large blocks,
// with every line end found by memchr. The lines found, counting a last one without a line end;
// -1 when the file cannot be read. The checker's and the reader's floor.
std::int64_t CountLinesInOnePass(const std::string& path);
