#pragma once
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Stops the fuzz run with a message when an invariant of the code under test does not hold;
// libFuzzer then keeps the input as a finding.
inline void Require(bool holds, std::string_view what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()),
                     what.data());
        std::abort();
    }
}
