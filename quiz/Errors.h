#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

// An error of the engine, owning the user's message whole. An operand text may hold a NUL byte,
// at which what(), a C string, would end the message: whoever shows the message takes Message().
// Copies share the text, so copying the error never allocates.
class TQuizError : public std::runtime_error {
public:
    explicit TQuizError(std::string message)
        : std::runtime_error(std::string()),
          message(std::make_shared<const std::string>(std::move(message))) {}

    const std::string& Message() const noexcept { return *message; }
    const char* what() const noexcept override { return message->c_str(); }

private:
    std::shared_ptr<const std::string> message;
};

// An operand text that is no 32-bit integer: "'<text>' is not a valid integer value".
class TConversionError : public TQuizError {
public:
    using TQuizError::TQuizError;
};

// "Division by zero" or "Integer overflow" while computing a question's result.
class TArithmeticError : public TQuizError {
public:
    using TQuizError::TQuizError;
};

// A task file that exists but cannot be opened or read: the C library's description, or
// "Cannot open file \"<absolute path>\". Not a regular file".
class TTaskFileError : public TQuizError {
public:
    using TQuizError::TQuizError;
};

// A question line longer than the task reader holds: "The question line is longer than 16 MiB".
class TLineTooLongError : public TQuizError {
public:
    explicit TLineTooLongError(std::size_t limit)
        : TQuizError("The question line is longer than " + SizeText(limit)) {}

private:
    static std::string SizeText(std::size_t bytes) {
        constexpr std::size_t kMiB = 1024 * 1024;
        return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB"
                                 : std::to_string(bytes) + " bytes";
    }
};
