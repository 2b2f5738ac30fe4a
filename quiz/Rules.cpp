#include "quiz/Rules.h"

#include "quiz/Errors.h"

#include <algorithm>
#include <cmath>
#include <string_view>

std::optional<std::string> TaskFileFor(const std::string& caption) {
    struct TOperationFile {
        std::string_view firstCharacter;
        const char* path;
    };
    static constexpr TOperationFile kFiles[] = {
        {"С", "ris/slog.plv"},
        {"В", "ris/vuch.plv"},
        {"У", "ris/umnog.plv"},
        {"Д", "ris/delen.plv"},
    };
    // UTF-8 is prefix-free, so a caption that starts with a letter's bytes starts with the letter.
    for (const TOperationFile& entry : kFiles) {
        if (caption.starts_with(entry.firstCharacter)) {
            return entry.path;
        }
    }
    return std::nullopt;
}

std::string PictureFileFor(std::int32_t answered) {
    return answered == 0 ? "ris/1.jpg" : "ris/" + std::to_string(answered) + ".jpg";
}

std::int32_t LastPictureFor(std::int32_t questions) {
    return questions <= 0 ? 0 : std::max<std::int32_t>(1, questions - 1);
}

std::optional<std::int32_t> ExpectedResult(const std::string& sign, std::int32_t first,
                                           std::int32_t second) {
    // Unsigned arithmetic wraps by definition; converting back is modular since C++20.
    const auto a = static_cast<std::uint32_t>(first);
    const auto b = static_cast<std::uint32_t>(second);
    if (sign.size() != 1) {
        return std::nullopt;
    }
    switch (sign[0]) {
    case '+':
        return static_cast<std::int32_t>(a + b);
    case '-':
        return static_cast<std::int32_t>(a - b);
    case '*':
        return static_cast<std::int32_t>(a * b);
    case ':':
        if (second == 0) {
            throw TArithmeticError("Division by zero");
        }
        if (first == INT32_MIN && second == -1) {
            throw TArithmeticError("Integer overflow");
        }
        return first / second;
    default:
        return std::nullopt;
    }
}

std::string MarkFor(std::int32_t right, std::int32_t answered) {
    if (right == answered) {
        return "12";
    }
    if (answered == 0) {
        throw TArithmeticError("Division by zero");
    }
    // Halves go to the even neighbour in the default rounding mode. The quotient of two 32-bit
    // counts times 12 stays far inside the range of a long long.
    const double mark = std::nearbyint(static_cast<double>(right) * 12.0 / answered);
    return std::to_string(static_cast<long long>(mark));
}
