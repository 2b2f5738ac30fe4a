#pragma once
#include <functional>
#include <string>

struct TUnprivilegedRun {
    bool ran = false;   // false when root could not become nobody; output says why
    std::string output; // what body returned
};

// Runs body and returns what it returned. When the tests run as root, who may read a file of
// mode 000, body runs in a child process as the user nobody instead, so that permission checks
// apply. An exception escaping body comes back as "uncaught: <what>".
TUnprivilegedRun RunUnprivileged(const std::function<std::string()>& body);
