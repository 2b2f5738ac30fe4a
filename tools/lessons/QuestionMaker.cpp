/*
 * Builds a level by listing and then drawing. Make checks the rules, lists the pairs of numbers
 * that Kept accepts, and draws the wanted count from that list, so no drawn question has to be
 * tested against the rules again. The check must come first: the listing walks both ranges in
 * full, and the limits keep the int arithmetic in ResultOf from overflowing. The listing uses no
 * randomness. The generator moves on with each draw in Below, so a second Make on the same maker
 * continues the sequence and does not repeat it.
 */
#include "tools/lessons/QuestionMaker.h"

#include "quiz/Boards.h"

#include <limits>
#include <utility>

namespace {

// "из 21 вопроса", "из 10 вопросов": the genitive after «из» follows the last digit.
std::string OutOf(int count) {
    // 21 is singular (21 % 10 is 1, 21 % 100 is 21), while 11 and 111 are not, since both leave 11
    // after % 100.
    const bool singular = count % 10 == 1 && count % 100 != 11;
    return "из " + std::to_string(count) + (singular ? " вопроса" : " вопросов");
}

// Throws at the first fault. Once the ends are known to be in order, testing low alone against
// zero and high alone against the widest number covers every value between them.
void CheckRange(const TRange& range, const std::string& what) {
    const std::string bounds =
        " (от " + std::to_string(range.low) + " до " + std::to_string(range.high) + ")";
    if (range.low > range.high) {
        throw TMakerError("Пределы, в которых " + what + ", перепутаны" + bounds +
                          ": нижний предел больше верхнего.");
    }
    if (range.low < 0) {
        throw TMakerError("В вопросах нет чисел меньше нуля" + bounds + ": " + what +
                          " начинается с 0 или больше.");
    }
    if (range.high > kWidestNumber) {
        throw TMakerError("Числа больше " + std::to_string(kWidestNumber) +
                          " в вопросы не берутся" + bounds + ".");
    }
}

// Settles what the later steps rely on: a count of at least 1 and ranges in order within 0 to
// kWidestNumber. The largest product is then 1000 * 1000 = 1,000,000, well inside 32 bits.
void CheckRules(const TQuestionRules& rules) {
    if (rules.count < 1 || rules.count > kMostQuestions) {
        throw TMakerError("Вопросов в уровне может быть от 1 до " + std::to_string(kMostQuestions) +
                          ", а не " + std::to_string(rules.count) + ".");
    }
    if (rules.table) {
        // A table is checked as a range of one number. rules.first is not looked at then, here or
        // in Candidates, so it may hold anything.
        CheckRange({*rules.table, *rules.table}, "таблица умножения");
    } else {
        CheckRange(rules.first, "первое число");
    }
    CheckRange(rules.second, "второе число");
    CheckRange(rules.result, "ответ");
}

// Adding units of 10 or more carries; taking more units than there are borrows.
bool CrossesTen(TOperation operation, int first, int second) {
    // Only the units count: 7+5 gives 12 and carries, 50+60 gives 0 and does not; 12-5 borrows
    // because 2 < 5. Whatever is not addition is treated as subtraction, so Kept calls this for
    // those two alone.
    return operation == TOperation::Addition ? first % 10 + second % 10 >= 10
                                             : first % 10 < second % 10;
}

// The result, or nothing for a question the rules never make: a negative difference, a division
// by zero or with a remainder.
std::optional<int> ResultOf(TOperation operation, int first, int second) {
    switch (operation) {
    case TOperation::Addition:
        return first + second;
    case TOperation::Subtraction:
        return first >= second ? std::optional<int>(first - second) : std::nullopt;
    case TOperation::Multiplication:
        return first * second;
    case TOperation::Division:
        // The zero test has to stand first, since a remainder by zero is undefined. 0:5 gives 0,
        // while 7:2 gives nothing.
        return second != 0 && first % second == 0 ? std::optional<int>(first / second)
                                                  : std::nullopt;
    }
    return std::nullopt;
}

bool Kept(const TQuestionRules& rules, int first, int second) {
    const std::optional<int> result = ResultOf(rules.operation, first, second);
    // The missing result is tested before the range, because *result may be read only when there
    // is one.
    if (!result || !rules.result.Holds(*result)) {
        return false;
    }
    const bool tens =
        rules.operation == TOperation::Addition || rules.operation == TOperation::Subtraction;
    if (!tens || rules.tens == TTens::Any) {
        return true;
    }
    // One comparison serves both choices: 7+5 crosses, so With keeps it and Without drops it; 3+4
    // does not cross, and the two swap.
    return CrossesTen(rules.operation, first, second) == (rules.tens == TTens::With);
}

// Both counts are of questions, not of numbers. When neither is above zero the list comes back
// empty.
std::vector<std::string> Notes(const std::vector<std::string>& lines, int overBoard,
                               int overTiles) {
    std::vector<std::string> notes;
    const std::string made = OutOf(static_cast<int>(lines.size()));
    if (overBoard > 0) {
        notes.push_back("В " + std::to_string(overBoard) + " " + made + " есть число больше " +
                        std::to_string(kOperandCells) + ": на доске поместятся только " +
                        std::to_string(kOperandCells) +
                        " картинок, и всё число ребёнок увидит только в записи.");
    }
    if (overTiles > 0) {
        notes.push_back("В " + std::to_string(overTiles) + " " + made + " ответ больше " +
                        std::to_string(kAnswerCells) + ": плиток " + std::to_string(kAnswerCells) +
                        ", и ребёнку придётся нажимать некоторые плитки повторно.");
    }
    return notes;
}

} // namespace

// Visits each pair once in rising order, so the list has no duplicates, though 3+4 and 4+3 are two
// pairs. A seed repeats a level only while this order stays the same.
std::vector<TQuestionMaker::TPair> TQuestionMaker::Candidates(const TQuestionRules& rules) {
    const TRange first = rules.table ? TRange{*rules.table, *rules.table} : rules.first;
    std::vector<TPair> pairs;
    for (int a = first.low; a <= first.high; ++a) {
        for (int b = rules.second.low; b <= rules.second.high; ++b) {
            if (Kept(rules, a, b)) {
                pairs.push_back({a, b});
            }
        }
    }
    return pairs;
}

// bound must be above zero, since it divides. The standard fixes the output of mt19937_64 but not
// that of its distributions, so reducing the draws by hand keeps a seed's level the same across
// libraries.
std::uint64_t TQuestionMaker::Below(std::uint64_t bound) {
    // The largest multiple of bound that the generator reaches: draws past it are drawn again, so
    // that no number is likelier than another.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % bound;
    std::uint64_t drawn = random();
    // On a small scale: if the generator reached 15 and bound were 6, limit would be 12, and 12 to
    // 15 would be drawn again. Without that, 0 to 3 would come up three times in sixteen and 4 and
    // 5 only twice.
    while (drawn >= limit) {
        drawn = random();
    }
    return drawn % bound;
}

TMadeLevel TQuestionMaker::Make(const TQuestionRules& rules) {
    CheckRules(rules);
    std::vector<TPair> pairs = Candidates(rules);
    const auto count = static_cast<std::size_t>(rules.count);
    if (pairs.empty()) {
        throw TMakerError("В этих пределах нет ни одного вопроса: расширьте пределы.");
    }
    // This also protects the draw below: with at least count pairs, i stays inside the list and
    // Below gets a bound of 1 or more.
    if (pairs.size() < count) {
        throw TMakerError("Разных вопросов в этих пределах только " + std::to_string(pairs.size()) +
                          ", а нужно " + std::to_string(count) +
                          ": расширьте пределы или уменьшите число вопросов.");
    }
    TMadeLevel level;
    int overBoard = 0;
    int overTiles = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // One step of a Fisher-Yates shuffle, stopped after count places. Place i takes a pair
        // from i to the end and is not touched again, so no pair comes twice. With 50 pairs and i
        // = 3, Below(47) gives 0 to 46, which is index 3 to 49.
        std::swap(pairs[i], pairs[i + Below(pairs.size() - i)]);
        const auto [a, b] = pairs[i];
        // Read without a test, because Kept let through only pairs that have a result.
        const int result = *ResultOf(rules.operation, a, b);
        level.lines.push_back(std::to_string(a) + SignOf(rules.operation) + std::to_string(b) +
                              "=" + std::to_string(result));
        // A question with both operands over the board still adds only 1.
        overBoard += a > kOperandCells || b > kOperandCells ? 1 : 0;
        overTiles += result > kAnswerCells ? 1 : 0;
    }
    level.notes = Notes(level.lines, overBoard, overTiles);
    return level;
}
