#pragma once
#include <functional>
#include <string>

// What a forked child left: the text it handed back and its wait status.
struct TChildEnd {
    std::string output;
    int status = 0;
};

// Runs body in a forked child, which hands its text back over a pipe and exits with body's code,
// so that a test can block, crash, drop its privileges or fill its memory without the test
// process. An alarm of `seconds` (0: none) ends a child that blocks.
TChildEnd RunInChild(const std::function<int(std::string& output)>& body, unsigned seconds = 0);
// The same for a body that only hands back text and exits with 0.
TChildEnd RunInChild(const std::function<std::string()>& body, unsigned seconds = 0);
