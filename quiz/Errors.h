#pragma once
#include <stdexcept>

// An operand text that is no 32-bit integer: "'<text>' is not a valid integer value".
class TConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Division by zero" or "Integer overflow" while computing a question's result.
class TArithmeticError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A task file that exists but cannot be opened or read; what() is the C library's description.
class TTaskFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
