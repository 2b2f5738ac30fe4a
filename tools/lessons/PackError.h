#pragma once
#include <stdexcept>

// A lesson pack that is not made or not taken; what() says why, in the teacher's words. Nothing
// of the lessons folder has changed then.
class TPackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
