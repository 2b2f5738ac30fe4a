#pragma once
#include <stdexcept>
#include <string>

// A file that could not be read, kept or saved; what() says which and why, in the user's words,
// and Errno() the system's error behind it, 0 when there was none.
class TFileError : public std::runtime_error {
public:
    explicit TFileError(const std::string& message, int error = 0)
        : std::runtime_error(message), error(error) {}
    int Errno() const { return error; }

private:
    int error;
};

// A file longer than the reader takes.
class TFileTooLarge : public TFileError {
public:
    using TFileError::TFileError;
};

// A file that could not be saved; the file is then as it was before the save.
class TSaveError : public TFileError {
public:
    using TFileError::TFileError;
};

// A path as the messages show it: «ris/slog.plv».
inline std::string InQuotes(const std::string& path) { return "«" + path + "»"; }
