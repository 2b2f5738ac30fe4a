#pragma once
#include <functional>
#include <string>

// Runs body and returns what it returned. When the tests run as root, who may read a file of
// mode 000, body runs in a child process as the user nobody instead, so that permission checks
// apply. An exception escaping body comes back as "uncaught: <what>".
std::string RunUnprivileged(const std::function<std::string()>& body);
