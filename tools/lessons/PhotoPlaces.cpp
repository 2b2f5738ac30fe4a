#include "tools/lessons/PhotoPlaces.h"

#include "quiz/Rules.h"

#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t RunLength(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    return end;
}

// The run of digits at the start of text, its leading zeros left out.
std::string_view Digits(std::string_view text) {
    std::string_view run = text.substr(0, RunLength(text));
    while (run.size() > 1 && run.front() == '0') {
        run.remove_prefix(1);
    }
    return run;
}

} // namespace

std::vector<std::string> PhotoPlaces(int question, std::size_t count) {
    std::vector<std::string> places;
    // The first two questions share the first picture; from there on each has its own.
    const int first = std::max(1, question - 1);
    for (std::size_t i = 0; i < count; ++i) {
        places.push_back(PictureFileFor(first + static_cast<int>(i)));
    }
    return places;
}

bool NameBefore(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        if (IsDigit(a.front()) && IsDigit(b.front())) {
            const std::string_view x = Digits(a);
            const std::string_view y = Digits(b);
            // Of two numbers without leading zeros, the shorter is the smaller.
            if (x.size() != y.size()) {
                return x.size() < y.size();
            }
            if (x != y) {
                return x < y;
            }
            a.remove_prefix(RunLength(a));
            b.remove_prefix(RunLength(b));
            continue;
        }
        if (a.front() != b.front()) {
            return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front());
        }
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    return a.size() < b.size();
}
