/*
 * Makes levels of arithmetic questions from tables of rules and checks them as text. Each table
 * row is built by Rules or DefaultRules, given to a TQuestionMaker with a fixed seed, and must
 * give either a level or a TMakerError with an exact message. Made lines are read back by
 * ReadAsTheProgram with the engine's own parsing, then held against the rules they came from, with
 * Crosses as a separate judge of crossing ten. The last test goes one step further: it writes made
 * levels into a temporary folder and runs the folder checker over them.
 */
#include "tools/lessons/QuestionMaker.h"

#include "quiz/Parsing.h"
#include "quiz/Rules.h"
#include "tests/check/RecordingSink.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tools/check/FolderCheck.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

// With a table given, the first operand is the table's number and the range passed as first plays
// no part, so those rows pass {0, 0} for it.
TQuestionRules Rules(TOperation operation, int count, TRange first, TRange second, TRange result,
                     TTens tens = TTens::Any, std::optional<int> table = std::nullopt) {
    TQuestionRules rules;
    rules.operation = operation;
    rules.count = count;
    rules.first = first;
    rules.second = second;
    rules.result = result;
    rules.tens = tens;
    rules.table = table;
    return rules;
}

constexpr TRgb kRed{255, 0, 0};
constexpr TOperation kAdd = TOperation::Addition;
constexpr TOperation kSubtract = TOperation::Subtraction;
constexpr TOperation kMultiply = TOperation::Multiplication;
constexpr TOperation kDivide = TOperation::Division;

struct MakeCase {
    const char* name;
    TQuestionRules rules;
    std::size_t notes; // what the child will see differently
};

// Some rows ask for exactly as many questions as exist, so one lost pair fails them. Subtraction
// without crossing ten has 10-0, 11-0, 11-1, 12-0, 12-1 and 12-2: six pairs for six questions. The
// notes follow from two limits, results above 24 and operands above 12: operands 5 to 12 with
// results from 25 break only the first, operands 13 to 20 subtracted break only the second.
const MakeCase kMakeCases[] = {
    {"addition by default", DefaultRules(kAdd), 0},
    {"subtraction by default", DefaultRules(kSubtract), 0},
    {"multiplication by default", DefaultRules(kMultiply), 0},
    {"division by default", DefaultRules(kDivide), 0},
    {"addition without crossing ten", Rules(kAdd, 20, {1, 9}, {1, 9}, {0, 24}, TTens::Without), 0},
    {"addition crossing ten", Rules(kAdd, 20, {1, 12}, {1, 12}, {10, 24}, TTens::With), 0},
    {"subtraction without crossing ten",
     Rules(kSubtract, 6, {10, 12}, {0, 9}, {0, 24}, TTens::Without), 0},
    {"subtraction crossing ten", Rules(kSubtract, 12, {11, 12}, {2, 9}, {0, 24}, TTens::With), 0},
    {"subtraction with zero allowed", Rules(kSubtract, 30, {0, 12}, {0, 12}, {0, 24}), 0},
    {"results of one range only", Rules(kAdd, 7, {0, 12}, {0, 12}, {10, 10}), 0},
    {"the times table of 3", Rules(kMultiply, 8, {0, 0}, {1, 8}, {0, 24}, TTens::Any, 3), 0},
    {"multiplication over a range", Rules(kMultiply, 10, {2, 5}, {2, 5}, {0, 24}), 0},
    {"division by 2 to 4", Rules(kDivide, 12, {0, 12}, {2, 4}, {0, 24}), 0},
    {"division with 0 in the divisors", Rules(kDivide, 20, {0, 12}, {0, 12}, {0, 24}), 0},
    {"the whole range taken", Rules(kAdd, 9, {1, 3}, {1, 3}, {0, 24}), 0},
    {"widened to 100", Rules(kAdd, 40, {10, 100}, {10, 100}, {0, 200}), 2},
    {"results past the tiles", Rules(kMultiply, 10, {5, 12}, {5, 12}, {25, 144}), 1},
    {"operands past the boards", Rules(kSubtract, 10, {13, 20}, {13, 20}, {0, 24}), 1},
    {"the largest level", Rules(kDivide, kMostQuestions, {0, 1000}, {1, 50}, {0, 1000}), 2},
};

// The line as the program reads it: its sign, its operands cut and converted by the engine, and
// the result it expects; and the result written after "=".
struct TRead {
    std::string sign;
    std::int32_t first;
    std::int32_t second;
    std::int32_t expected;
    std::int32_t written;
};

// For "7+5=12" this gives the sign "+", operands 7 and 5, and 12 both as expected and as written.
// The sign has to be found first, since the operands are cut by it.
TRead ReadAsTheProgram(const std::string& line) {
    TRead read;
    read.sign = DetectSign(line);
    const auto [first, second] = OperandTexts(line, read.sign);
    read.first = ParseInteger(first);
    read.second = ParseInteger(second);
    read.expected = ExpectedResult(read.sign, read.first, read.second).value();
    // Needs an "=" in the line: without one, find returns npos, npos + 1 wraps to 0, and the whole
    // line would go to ParseInteger.
    read.written = ParseInteger(line.substr(line.find('=') + 1));
    return read;
}

// 7+5 crosses because 7 + 5 is above 9, and 12-5 because 2 - 5 is below 0, while 10+10 does not,
// its units adding up to 0. Whatever is not an addition is judged as a subtraction.
bool Crosses(TOperation operation, int first, int second) {
    // By the digits, as a child does it on paper: a carry into the tens, or a borrow from them.
    const int units = operation == kAdd ? first % 10 + second % 10 : first % 10 - second % 10;
    return operation == kAdd ? units > 9 : units < 0;
}

TEST(QuestionMakerTest, EveryQuestionComputesRightKeepsItsRangesAndComesOnce) {
    for (const MakeCase& test : kMakeCases) {
        const TQuestionRules& rules = test.rules;
        TMadeLevel level;
        try {
            // A new maker with the same seed for each row keeps a row's level independent of the
            // rows before it.
            level = TQuestionMaker(20270102).Make(rules);
        } catch (const TMakerError& error) {
            ADD_FAILURE() << test.name << ": " << error.what();
            continue;
        }
        // Being an ASSERT, a wrong count ends the whole test, while a row refused with TMakerError
        // above is only recorded and the next row still runs.
        ASSERT_EQ(level.lines.size(), static_cast<std::size_t>(rules.count)) << test.name;
        EXPECT_EQ(level.notes.size(), test.notes)
            << test.name << ": " << testing::PrintToString(level.notes);
        // Repeats are judged by the text of the line, so 1+2 and 2+1 count as two questions.
        std::set<std::string> seen;
        for (const std::string& line : level.lines) {
            const std::string where = std::string(test.name) + ": " + line;
            EXPECT_TRUE(seen.insert(line).second) << where << " comes twice";
            const TRead read = ReadAsTheProgram(line);
            EXPECT_EQ(read.sign, std::string(1, SignOf(rules.operation))) << where;
            EXPECT_EQ(read.written, read.expected) << where;
            EXPECT_TRUE(rules.result.Holds(read.expected)) << where;
            EXPECT_GE(read.expected, 0) << where;
            const TRange first = rules.table ? TRange{*rules.table, *rules.table} : rules.first;
            EXPECT_TRUE(first.Holds(read.first)) << where;
            EXPECT_TRUE(rules.second.Holds(read.second)) << where;
            if (rules.operation == kDivide) {
                // The range check alone would let a zero divisor through, because one row has
                // divisors from 0 to 12.
                EXPECT_NE(read.second, 0) << where;
                // Multiplying back shows what an integer quotient hides: 7 by 2 gives 3, but 3
                // times 2 is 6, not 7.
                EXPECT_EQ(read.expected * read.second, read.first) << where << " has a remainder";
            }
            if (rules.tens != TTens::Any) {
                EXPECT_EQ(Crosses(rules.operation, read.first, read.second),
                          rules.tens == TTens::With)
                    << where;
            }
        }
    }
}

TEST(QuestionMakerTest, TakesEveryQuestionOfTheRangesWhenAskedForAll) {
    // 1..3 + 1..3: nine pairs, all of them made.
    const TMadeLevel level = TQuestionMaker(1).Make(Rules(kAdd, 9, {1, 3}, {1, 3}, {0, 24}));
    // Sets leave the shuffled order out of the comparison. A repeated line would still show, as
    // the set would then hold fewer than nine.
    const std::set<std::string> made(level.lines.begin(), level.lines.end());
    const std::set<std::string> all = {"1+1=2", "1+2=3", "1+3=4", "2+1=3", "2+2=4",
                                       "2+3=5", "3+1=4", "3+2=5", "3+3=6"};
    EXPECT_EQ(made, all);
}

TEST(QuestionMakerTest, ASeedMakesTheSameShuffledLevelAgain) {
    const TQuestionRules rules = DefaultRules(kAdd);
    const TMadeLevel once = TQuestionMaker(7).Make(rules);
    // The vectors are compared element by element, so the same seed must give the same questions
    // in the same order.
    EXPECT_EQ(TQuestionMaker(7).Make(rules).lines, once.lines);
    EXPECT_NE(TQuestionMaker(8).Make(rules).lines, once.lines);
    // Shuffled: not in the order the ranges are walked in, which starts 1+1, 1+2, ...
    std::vector<std::string> sorted = once.lines;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NE(once.lines, sorted);
    // One maker makes the next level differently.
    TQuestionMaker maker(7);
    // The two calls may be evaluated in either order, which does not matter to an inequality. What
    // matters is that the maker's state moves on between them.
    EXPECT_NE(maker.Make(rules).lines, maker.Make(rules).lines);
}

// The rules are chosen so that the counts in the notes do not depend on the seed. In the first
// level each result is at least 25 and no operand is above 12; in the second each first operand is
// at least 13 and no sum is above 24. So each level gets one note, covering all its questions.
TEST(QuestionMakerTest, SaysWhatTheChildWillSeePastTheBoards) {
    const TMadeLevel level =
        TQuestionMaker(3).Make(Rules(kMultiply, 10, {5, 12}, {5, 12}, {25, 144}));
    ASSERT_EQ(level.notes.size(), 1u);
    EXPECT_EQ(level.notes[0], "В 10 из 10 вопросов ответ больше 24: плиток 24, и ребёнку придётся "
                              "нажимать некоторые плитки повторно.");
    // 21 questions also test the grammar: the Russian noun takes another form after 21 than after
    // 10.
    const TMadeLevel wide = TQuestionMaker(3).Make(Rules(kAdd, 21, {13, 40}, {0, 5}, {0, 24}));
    ASSERT_EQ(wide.notes.size(), 1u);
    EXPECT_EQ(wide.notes[0], "В 21 из 21 вопроса есть число больше 12: на доске поместятся только "
                             "12 картинок, и всё число ребёнок увидит только в записи.");
}

struct RefusedCase {
    const char* name;
    TQuestionRules rules;
    const char* message;
};

// The counts in the messages can be worked out by hand. The table of 5 up to 24 has 5, 10, 15 and
// 20, so 4 questions where 6 are needed. With operands up to 4 the largest sum is 8, so none
// crosses ten, and 7 has no exact quotient by 2 to 6.
const RefusedCase kRefusedCases[] = {
    {"nine pairs for ten questions", Rules(kAdd, 10, {1, 3}, {1, 3}, {0, 24}),
     "Разных вопросов в этих пределах только 9, а нужно 10: расширьте пределы или уменьшите "
     "число вопросов."},
    {"no crossing of ten below five", Rules(kAdd, 5, {1, 4}, {1, 4}, {0, 24}, TTens::With),
     "В этих пределах нет ни одного вопроса: расширьте пределы."},
    {"no difference without going below zero", Rules(kSubtract, 3, {1, 3}, {5, 9}, {0, 24}),
     "В этих пределах нет ни одного вопроса: расширьте пределы."},
    {"division by zero alone", Rules(kDivide, 1, {0, 12}, {0, 0}, {0, 24}),
     "В этих пределах нет ни одного вопроса: расширьте пределы."},
    {"no exact quotient", Rules(kDivide, 4, {7, 7}, {2, 6}, {0, 24}),
     "В этих пределах нет ни одного вопроса: расширьте пределы."},
    {"the table of 5 past 24", Rules(kMultiply, 6, {0, 0}, {1, 10}, {0, 24}, TTens::Any, 5),
     "Разных вопросов в этих пределах только 4, а нужно 6: расширьте пределы или уменьшите "
     "число вопросов."},
    {"no questions", Rules(kAdd, 0, {1, 3}, {1, 3}, {0, 24}),
     "Вопросов в уровне может быть от 1 до 100, а не 0."},
    {"too many questions", Rules(kAdd, 101, {0, 100}, {0, 100}, {0, 200}),
     "Вопросов в уровне может быть от 1 до 100, а не 101."},
    {"a range upside down", Rules(kAdd, 5, {9, 3}, {1, 3}, {0, 24}),
     "Пределы, в которых первое число, перепутаны (от 9 до 3): нижний предел больше верхнего."},
    {"a negative result asked for", Rules(kSubtract, 5, {1, 3}, {1, 3}, {-5, 5}),
     "В вопросах нет чисел меньше нуля (от -5 до 5): ответ начинается с 0 или больше."},
    {"a negative operand", Rules(kAdd, 5, {1, 3}, {-3, 3}, {0, 24}),
     "В вопросах нет чисел меньше нуля (от -3 до 3): второе число начинается с 0 или больше."},
    {"past the widest number", Rules(kAdd, 5, {1, 1001}, {1, 3}, {0, 2000}),
     "Числа больше 1000 в вопросы не берутся (от 1 до 1001)."},
};

TEST(QuestionMakerTest, RefusesRulesNoLevelCanBeMadeBy) {
    for (const RefusedCase& test : kRefusedCases) {
        try {
            const TMadeLevel level = TQuestionMaker(1).Make(test.rules);
            // Reached only if Make returns, so a level made from such rules is itself the failure.
            ADD_FAILURE() << test.name << ": made " << level.lines.size() << " questions";
        } catch (const TMakerError& error) {
            EXPECT_STREQ(error.what(), test.message) << test.name;
        }
    }
}

TEST(QuestionMakerTest, TheCheckerFindsNothingInAMadeLevel) {
    // Paired by index with kOperations below: file i receives the levels of operation i.
    const char* const kFiles[] = {"ris/slog.plv", "ris/vuch.plv", "ris/umnog.plv", "ris/delen.plv"};
    const TOperation kOperations[] = {kAdd, kSubtract, kMultiply, kDivide};
    TTempFolder folder;
    for (int picture = 1; picture < 12; ++picture) {
        folder.WritePicture("ris/" + std::to_string(picture) + ".jpg", kRed);
    }
    folder.WritePicture(kPlaceholderFile, kRed);
    // One maker serves all twelve levels, so the three levels of a file are drawn one after
    // another from the same state.
    TQuestionMaker maker(11);
    for (std::size_t i = 0; i < 4; ++i) {
        std::string text;
        for (char digit : {'1', '2', '3'}) {
            TQuestionRules rules = DefaultRules(kOperations[i]);
            // Replaces the default count, so that the summary check below can expect 12 whatever
            // the defaults are.
            rules.count = 12;
            // The std::string is needed: adding a char to a bare literal would move the pointer
            // instead of appending the digit.
            text += std::string("\xB9") + digit + "\r\n";
            for (const std::string& line : maker.Make(rules).lines) {
                text += line + "\r\n";
            }
            text += "\r\n";
        }
        folder.Write(kFiles[i], text);
    }
    TRecordingSink sink;
    TFolderCheck(folder.Path(), "").Run(sink);
    for (const TEvent& event : sink.events) {
        // An event of another level is a complaint of the checker, and its file, line and text are
        // printed to show what it objected to.
        EXPECT_EQ(event.level, 'L') << event.file << ":" << event.line << ": " << event.text;
        if (event.level == 'L') {
            EXPECT_EQ(event.summary.questions, 12) << event.file;
        }
    }
    // Four files of three levels give 12 events. Without this count a checker that reported
    // nothing would pass the loop above.
    EXPECT_EQ(sink.events.size(), 12u);
}

} // namespace
