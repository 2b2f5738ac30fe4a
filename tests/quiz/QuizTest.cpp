/*
 * Drives a quiz through the calls a form would make and compares its state and the ordered log of
 * the fake view after them. A test writes task and picture files into a temporary folder, picks
 * operation and level, then goes through Start, taps and Answer, emptying the log between steps so
 * that a comparison covers one step. The feedback phrases are fixed by queued indexes, and the
 * count of reseeds shows whether Start ran to its end. Many tests pin what stays behind after an
 * error, because the next Answer works with those leftovers.
 */
#include "quiz/Quiz.h"
#include "CaseName.h"
#include "FakeQuizView.h"
#include "Watchdog.h"
#include "quiz/Errors.h"
#include "quiz/TaskReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <type_traits>
#include <vector>

namespace {

using namespace std::string_literals;

using TLog = std::vector<std::string>;

const std::string kAdditionHeading = "\xD1\xEB\xEE\xE6\xE5\xED\xE8\xE5"; // "Сложение" in CP1251

// The log lines that open a Start, even one that then finds no task file or fails to read it.
// Tests append what follows them with Concat.
const TLog kStartResets = {"Ok on", "Panel1 ", "Panel8 Неверно 0", "Panel7 Верно 0", "Panel6 "};

TLog Concat(TLog first, const TLog& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Runs action and returns the text of the TError it throws, or "no error" if it returns. An
// exception of another type is not caught and fails the test.
template <class TError, class TAction> std::string ErrorOf(TAction&& action) {
    try {
        action();
    } catch (const TError& error) {
        // Chosen at compile time, since a type outside TQuizError, such as TFakePictureError, need
        // not have Message().
        if constexpr (std::is_base_of_v<TQuizError, TError>) {
            return error.Message();
        } else {
            return error.what();
        }
    }
    return "no error";
}

// The praise or consolation at index i is drawn by handing i to draws.
class TQuizTest : public testing::Test {
protected:
    // The first function hands out the queued indexes and falls back to 0, so a test that queues
    // nothing gets the first phrase of either list. The second one only counts its calls.
    TQuiz::TRandom Random() {
        return {[this] {
                    if (draws.empty()) {
                        return 0;
                    }
                    const int index = draws.front();
                    draws.pop_front();
                    return index;
                },
                [this] { ++reseeds; }};
    }

    // Addition at level 2, with the pictures 1, 2 and the placeholder in place.
    void ChooseAddition(const std::string& taskFile) {
        folder.Write("ris/slog.plv", taskFile);
        for (const char* picture : {"ris/1.jpg", "ris/2.jpg", "ris/icon.jpg"}) {
            folder.Write(picture, "picture");
        }
        quiz.SelectOperation("Сложение");
        quiz.SelectLevel("&2 уровень");
        // Drops the lines of the two selections, so that the next log begins with Start.
        view.TakeLog();
    }

    void ChooseLevel2(const std::string& questions) {
        // \xB9 is the sign № in CP1251, which opens a level's marker line. The digit needs a
        // literal of its own, because a hex escape would swallow it as a further hex digit.
        ChooseAddition("\xB9"
                       "2\r\n" +
                       questions);
    }

    // Taps neighbouring tiles, which the log folds into one line. The answer tiles are the cells
    // 25 to 48, so count can be at most 24 from the default first cell.
    void Tap(int count, int firstCell = 25) {
        for (int i = 0; i < count; ++i) {
            quiz.TapTile(firstCell + i);
        }
    }

    const TQuizState& State() const { return quiz.State(); }

    TTempFolder folder;
    TFakeQuizView view;
    std::deque<int> draws;
    int reseeds = 0;
    // Declared last because members are built in order: it takes view by reference, and the
    // functions from Random() reach draws and reseeds through this.
    TQuiz quiz{view, Random()};
};

TEST_F(TQuizTest, WholeRunFromTheMenuToTheMark) {
    // The blank line closes the section of level 2, so 9+9= of level 3 is not asked. The result
    // written in 5+3=8 is not shown either: the panel gets 5+3=.
    folder.Write("ris/slog.plv", kAdditionHeading + "\r\n\xB9"
                                                    "1\r\n1+1=\r\n\r\n\xB9"
                                                    "2\r\n3+4=\r\n2+0=\r\n5+3=8\r\n\r\n\xB9"
                                                    "3\r\n9+9=\r\n");
    for (const char* picture : {"ris/1.jpg", "ris/2.jpg", "ris/icon.jpg"}) {
        folder.Write(picture, "picture");
    }
    // One index for each of the three answers: praise 3, consolation 6, praise 0.
    draws = {3, 6, 0};

    quiz.SelectOperation("Сложение");
    quiz.SelectLevel("&2 уровень");
    EXPECT_EQ(view.TakeLog(), (TLog{"Panel4 Сложение", "Start on"}));
    EXPECT_EQ(State().TaskFileName, "ris/slog.plv");
    EXPECT_EQ(State().LevelDigit, "2");

    quiz.Start();
    EXPECT_EQ(view.TakeLog(),
              Concat(kStartResets,
                     {"Panel5 3+4=", "Panel2 +", "Load 1..3 ris/1.jpg", "Load 13..16 ris/1.jpg"}));
    EXPECT_EQ(reseeds, 1);
    EXPECT_EQ(State().SignText, "+");
    EXPECT_EQ(State().CurrentLine, "3+4=");

    Tap(7);
    EXPECT_EQ(view.TakeLog(), TLog{"Load 25..31 ris/1.jpg"});
    EXPECT_EQ(State().TapCount, 7);
    quiz.Answer();
    // The order matters: tiles and operand cells are blanked with the operands of the old
    // question, then come the feedback and the count, and only then the next question. The first
    // operand fills cells from 1 on, the second from 13 on, so 3+4= takes 1..3 and 13..16.
    EXPECT_EQ(view.TakeLog(), (TLog{"Load 25..48 ris/icon.jpg", "Load 1..3 ris/icon.jpg",
                                    "Load 13..16 ris/icon.jpg", "Panel6 Отлично!", "Panel7 Верно 1",
                                    "Panel5 2+0=", "Load 1..2 ris/1.jpg"}));
    EXPECT_EQ(State().TapCount, 0);
    // The first two questions share picture 1; the third, shown after two answers, gets picture 2.
    EXPECT_EQ(State().PictureFileName, "ris/1.jpg");

    quiz.Answer();
    // No tap was made for 2+0=, so it is wrong. Its second operand is 0 and has no cells to blank.
    EXPECT_EQ(view.TakeLog(), (TLog{"Load 25..48 ris/icon.jpg", "Load 1..2 ris/icon.jpg",
                                    "Panel6 Ух-Ух", "Panel8 Неверно 1", "Panel5 5+3=",
                                    "Load 1..5 ris/2.jpg", "Load 13..15 ris/2.jpg"}));

    Tap(8);
    view.TakeLog();
    quiz.Answer();
    // Two right answers out of three give the mark 12 * 2 / 3 = 8. With no question left, Ok goes
    // off before the mark is shown.
    EXPECT_EQ(view.TakeLog(), (TLog{"Load 25..48 ris/icon.jpg", "Load 1..5 ris/icon.jpg",
                                    "Load 13..15 ris/icon.jpg", "Panel6 Умничка!", "Panel7 Верно 2",
                                    "Ok off", "Panel1 8"}));
    EXPECT_EQ(State().AnsweredCount, 3);
    EXPECT_EQ(State().RightCount, 2);
    EXPECT_EQ(State().WrongCount, 1);
    EXPECT_EQ(State().MarkText, "8");
    EXPECT_EQ(State().CurrentLine, "");

    // The run has ended: taps neither count nor change a tile.
    quiz.TapTile(30);
    EXPECT_EQ(view.TakeLog(), TLog{});
    EXPECT_EQ(State().TapCount, 0);
    EXPECT_EQ(view.cells[30], "ris/icon.jpg");
}

struct TJudgeCase {
    const char* name;
    std::string question;
    int taps;
    bool right;
};

// Division truncates towards zero: 7:2 asks for 3 taps, and 7:-2 gives -3. A negative result
// cannot be matched by a number of taps, so such a question is wrong whatever is tapped.
const TJudgeCase kJudgeCases[] = {
    {"sum", "3+4=", 7, true},
    {"sum with a tap short", "3+4=", 6, false},
    {"result zero without a tap", "0+0=", 0, true},
    {"difference zero", "5-5=", 0, true},
    {"negative result and no tap", "2-5=", 0, false},
    {"negative result and its size in taps", "2-5=", 3, false},
    {"quotient truncated", "7:2=", 3, true},
    {"quotient not rounded up", "7:2=", 4, false},
    {"negative divisor", "7:-2=", 3, false},
    {"product", "3*4=", 12, true},
};

// The parameter comes in through WithParamInterface because TQuizTest already derives from
// testing::Test; TestWithParam would add a second Test base.
class TJudgeTest : public TQuizTest, public testing::WithParamInterface<TJudgeCase> {};

TEST_P(TJudgeTest, JudgesTheTapsAgainstTheResult) {
    const TJudgeCase& c = GetParam();
    ChooseLevel2(c.question + "\r\n");
    quiz.Start();
    Tap(c.taps);
    quiz.Answer();
    // With no index queued, the phrase is the first one of its list. The single question also ends
    // the run, so the mark is 12 or 0 and Ok is off.
    EXPECT_EQ(view.panels[TPanel::Panel6], c.right ? "Умничка!" : "Плохо");
    EXPECT_EQ(State().RightCount, c.right ? 1 : 0);
    EXPECT_EQ(State().WrongCount, c.right ? 0 : 1);
    EXPECT_EQ(view.panels[TPanel::Panel1], c.right ? "12" : "0");
    EXPECT_FALSE(view.okEnabled);
}

INSTANTIATE_TEST_SUITE_P(Answers, TJudgeTest, testing::ValuesIn(kJudgeCases), CaseName<TJudgeCase>);

TEST_F(TQuizTest, AllRightShowsTwelveAndKeepsTheComputedMark) {
    ChooseLevel2("1+1=\r\n1+1=\r\n");
    quiz.Start();
    Tap(2);
    quiz.Answer();
    // The first Answer cleared the taps, so this one is wrong and the mark becomes 12 * 1 / 2 = 6.
    quiz.Answer();
    EXPECT_EQ(view.panels[TPanel::Panel1], "6");
    EXPECT_EQ(State().MarkText, "6");

    quiz.Start();
    EXPECT_EQ(view.panels[TPanel::Panel1], "");
    Tap(2);
    quiz.Answer();
    Tap(2);
    quiz.Answer();
    EXPECT_EQ(view.TakeLog().back(), "Panel1 12");
    // A run without a mistake puts 12 on the panel only, and MarkText still holds the 6 of the run
    // before.
    EXPECT_EQ(State().MarkText, "6");
}

TEST_F(TQuizTest, MissingTaskFileDisablesOkAndKeepsTheQuestion) {
    ChooseLevel2("3+4=\r\n1+1=\r\n");
    quiz.Start();
    Tap(2);
    quiz.Answer();
    view.TakeLog();

    quiz.SelectOperation("Вычитание");
    quiz.Start();
    EXPECT_EQ(view.TakeLog(), Concat({"Panel4 Вычитание"},
                                     Concat(kStartResets, {"Panel5 Файл не найден!", "Ok off"})));
    // A missing file still lets Start reach its reseeding, unlike an error that is thrown. The
    // counts are cleared, but question, sign, picture and operands stay those of the earlier run.
    EXPECT_EQ(reseeds, 2);
    EXPECT_EQ(State().AnsweredCount, 0);
    EXPECT_EQ(State().WrongCount, 0);
    EXPECT_EQ(State().CurrentLine, "1+1=");
    EXPECT_EQ(State().SignText, "+");
    EXPECT_EQ(State().PictureFileName, "ris/1.jpg");
    EXPECT_EQ(State().FirstOperand, 1);
    EXPECT_EQ(State().SecondOperand, 1);
    quiz.TapTile(25);
    EXPECT_EQ(view.TakeLog(), TLog{});

    // A folder of that name is no file.
    std::filesystem::create_directories("ris/umnog.plv");
    quiz.SelectOperation("Умножение");
    quiz.Start();
    EXPECT_EQ(view.TakeLog().back(), "Ok off");
    EXPECT_EQ(view.panels[TPanel::Panel5], "Файл не найден!");
}

TEST_F(TQuizTest, NoOperationChosenIsAMissingFile) {
    quiz.SelectLevel("&1 уровень");
    view.TakeLog();
    quiz.Start();
    EXPECT_EQ(view.TakeLog(), Concat(kStartResets, {"Panel5 Файл не найден!", "Ok off"}));
}

TEST_F(TQuizTest, LevelWithoutMarkerDisablesOk) {
    // Levels 1 and 3 are there and only the marker of level 2 is absent, so the search must not
    // settle for a neighbouring level.
    ChooseAddition("\xB9"
                   "1\r\n1+1=\r\n\r\n\xB9"
                   "3\r\n3+3=\r\n");
    quiz.Start();
    EXPECT_EQ(view.TakeLog(), Concat(kStartResets, {"Panel5 Уровень не найден!", "Ok off"}));
    EXPECT_EQ(reseeds, 1);
    EXPECT_EQ(State().CurrentLine, "");
}

TEST_F(TQuizTest, UnreadableTaskFileStopsStartWithOkDisabled) {
    ChooseLevel2("3+4=\r\n");
    ASSERT_EQ(::chmod("ris/slog.plv", 0), 0);
    // Root may read a file whatever its mode bits say, so Start has to run without privileges for
    // the open to fail. What it did comes back as one text in run.output, which holds the reason
    // for skipping if ran is false.
    const TUnprivilegedRun run = RunUnprivileged([this] {
        const std::string error = ErrorOf<TTaskFileError>([&] { quiz.Start(); });
        std::string told = error;
        for (const std::string& entry : view.TakeLog()) {
            told += " | " + entry;
        }
        return told + " | reseeds " + std::to_string(reseeds);
    });
    if (!run.ran) {
        GTEST_SKIP() << run.output;
    }
    // The error comes after the resets and before the reseeding, and Ok is switched off before the
    // exception leaves Start.
    EXPECT_EQ(run.output,
              "Permission denied | Ok on | Panel1  | Panel8 Неверно 0 | Panel7 Верно 0 | "
              "Panel6  | Ok off | reseeds 0");
}

TEST_F(TQuizTest, TaskFileReadErrorStopsStartWithOkDisabled) {
    ChooseLevel2("");
    // The name must be free first, because create_symlink fails on an existing path.
    std::filesystem::remove("ris/slog.plv");
    // A regular file that opens but cannot be read.
    std::filesystem::create_symlink("/proc/self/mem", "ris/slog.plv");
    EXPECT_EQ(ErrorOf<TTaskFileError>([&] { quiz.Start(); }), "Input/output error");
    EXPECT_EQ(view.TakeLog(), Concat(kStartResets, {"Ok off"}));
    EXPECT_EQ(reseeds, 0);
}

struct THugeFileCase {
    const char* name;
    void (*make)(const std::filesystem::path& path);
};

// The empty file that ChooseAddition wrote is stretched or replaced. Stretching leaves a hole that
// takes up hardly any disk space, and the ull suffix is needed because 16 << 30 does not fit an
// int.
const THugeFileCase kHugeFileCases[] = {
    {"16 GiB sparse file",
     [](const std::filesystem::path& path) { std::filesystem::resize_file(path, 16ull << 30); }},
    {"link to the kernel's page map",
     [](const std::filesystem::path& path) {
         std::filesystem::remove(path);
         std::filesystem::create_symlink("/proc/self/pagemap", path);
     }},
};

class THugeFileTest : public TQuizTest, public testing::WithParamInterface<THugeFileCase> {};

// Files of gigabytes without a line end: the search holds none of them and finds no marker, so
// Ok is off and a tap does nothing.
TEST_P(THugeFileTest, FindsNoLevelInBoundedMemoryAndTime) {
    ChooseAddition("");
    GetParam().make("ris/slog.plv");
    const TWatchdog watchdog(20);
    quiz.Start();
    EXPECT_EQ(view.TakeLog(), Concat(kStartResets, {"Panel5 Уровень не найден!", "Ok off"}));
    quiz.TapTile(25);
    EXPECT_EQ(view.TakeLog(), TLog{});
    EXPECT_EQ(State().TapCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, THugeFileTest, testing::ValuesIn(kHugeFileCases),
                         CaseName<THugeFileCase>);

const std::string kLineTooLong = "The question line is longer than 16 MiB";

// The reader holds the limit of the line and passes over the rest: its operands are not known.
TEST_F(TQuizTest, FirstLineOverTheLimitIsAFaultyQuestion) {
    // The line is 4 bytes over the limit. The part that is kept still holds sign and equals sign,
    // so the expression 3+4= can be shown although the operands are not converted.
    ChooseLevel2("3+4=" + std::string(kMaxLineBytes, '5') + "\r\n2+2=\r\n");
    EXPECT_EQ(ErrorOf<TLineTooLongError>([&] { quiz.Start(); }), kLineTooLong);
    EXPECT_EQ(view.TakeLog(), Concat(kStartResets, {"Panel5 3+4=", "Panel2 +"}));
    EXPECT_EQ(State().CurrentLine.size(), kMaxLineBytes);
    EXPECT_EQ(State().PictureFileName, "ris/1.jpg");
    EXPECT_TRUE(view.okEnabled);
    EXPECT_EQ(reseeds, 0);

    // The rest of the long line has been skipped, so reading goes on at the start of 2+2= and not
    // among the fives.
    quiz.Answer();
    EXPECT_EQ(State().CurrentLine, "2+2=");
    EXPECT_EQ(State().FirstOperand, 2);
}

TEST_F(TQuizTest, LaterLineOverTheLimitIsPassedOver) {
    // The equals sign lies beyond the limit, so the kept part is nothing but sixes and its
    // expression is empty.
    ChooseLevel2("1+1=\r\n" + std::string(kMaxLineBytes + 1, '6') + "=\r\n2+2=\r\n");
    quiz.Start();
    Tap(2);
    view.TakeLog();
    EXPECT_EQ(ErrorOf<TLineTooLongError>([&] { quiz.Answer(); }), kLineTooLong);
    EXPECT_EQ(view.TakeLog().back(), "Panel5 ");
    EXPECT_EQ(State().RightCount, 1);
    EXPECT_EQ(State().PictureFileName, "ris/1.jpg");
    EXPECT_EQ(State().FirstOperand, 1);
    EXPECT_EQ(State().SecondOperand, 1);

    // The operands are still 1 and 1 from the last good question, so two taps count as right for
    // the line that was too long.
    Tap(2);
    quiz.Answer();
    EXPECT_EQ(State().RightCount, 2);
    EXPECT_EQ(State().CurrentLine, "2+2=");
    EXPECT_EQ(State().PictureFileName, "ris/2.jpg");
}

TEST_F(TQuizTest, MissingQuestionPicturesAreShownAsMessages) {
    ChooseLevel2("3+4=\r\n5+1=\r\n");
    std::filesystem::remove("ris/1.jpg");
    quiz.Start();
    // The question stays playable without its picture: the operands are stored and the reseeding
    // is done. The message at Start is spelled with a capital Ф in the second word, the one after
    // an answer with a small one.
    EXPECT_EQ(view.TakeLog(), Concat(kStartResets, {"Panel5 3+4=", "Panel2 +",
                                                    "Panel5 Графический Файл не найден!"}));
    EXPECT_EQ(State().PictureFileName, "ris/1.jpg");
    EXPECT_EQ(State().FirstOperand, 3);
    EXPECT_EQ(State().SecondOperand, 4);
    EXPECT_EQ(reseeds, 1);

    quiz.Answer();
    EXPECT_EQ(view.TakeLog(), (TLog{"Load 25..48 ris/icon.jpg", "Load 1..3 ris/icon.jpg",
                                    "Load 13..16 ris/icon.jpg", "Panel6 Плохо", "Panel8 Неверно 1",
                                    "Panel5 5+1=", "Panel5 Графический файл не найден!"}));
    EXPECT_TRUE(view.okEnabled);
}

TEST_F(TQuizTest, MissingPlaceholderLeavesOldPictures) {
    ChooseLevel2("1+1=\r\n5+1=\r\n3+1=\r\n");
    std::filesystem::remove("ris/icon.jpg");
    quiz.Start();
    quiz.Answer();
    view.TakeLog();
    quiz.Answer();
    // Without the placeholder nothing is blanked, so 3+1= only overwrites cells 1 to 3 and 13, and
    // cells 4 and 5 still show the picture of 5+1=.
    EXPECT_EQ(view.TakeLog(), (TLog{"Panel6 Плохо", "Panel8 Неверно 2",
                                    "Panel5 3+1=", "Load 1..3 ris/2.jpg", "Load 13 ris/2.jpg"}));
    EXPECT_EQ(view.cells[3], "ris/2.jpg");
    EXPECT_EQ(view.cells[4], "ris/1.jpg");
    EXPECT_EQ(view.cells[5], "ris/1.jpg");
    EXPECT_EQ(view.cells.count(6), 0u);
}

struct TBadStartCase {
    const char* name;
    std::string section;
    std::string error;
    std::int32_t first; // after the run of level 1 left 6 and 7
};

// An operand is stored as soon as it is converted: in 5+x= the 5 replaces the 6 before x fails,
// while a bad first operand leaves both as they were. The s suffix keeps the text behind the NUL,
// which would otherwise end the string.
const TBadStartCase kBadStartCases[] = {
    {"blanks around the sign", "5 + 3 =\r\n", "'5 ' is not a valid integer value", 6},
    {"second operand no number", "5+x=\r\n", "'x' is not a valid integer value", 5},
    {"section without questions", "\r\n1+1=\r\n", "'' is not a valid integer value", 6},
    {"NUL in an operand", "1\0x+2=\r\n"s, "'1\0x' is not a valid integer value"s, 6},
};

class TBadStartTest : public TQuizTest, public testing::WithParamInterface<TBadStartCase> {};

TEST_P(TBadStartTest, StopsAfterTheSign) {
    const TBadStartCase& c = GetParam();
    ChooseAddition("\xB9"
                   "1\r\n6+7=\r\n\r\n\xB9"
                   "2\r\n" +
                   c.section);
    quiz.SelectLevel("&1 уровень");
    quiz.Start();
    quiz.SelectLevel("&2 уровень");
    view.TakeLog();

    EXPECT_EQ(ErrorOf<TConversionError>([&] { quiz.Start(); }), c.error);
    // All these lines end with their equals sign or are empty, so the text up to the carriage
    // return is the expression shown.
    const std::string expression = c.section.substr(0, c.section.find('\r'));
    // The empty line has no sign of its own; the plus shown for it is left from the run of level
    // 1.
    EXPECT_EQ(view.TakeLog(), Concat(kStartResets, {"Panel5 " + expression, "Panel2 +"}));
    EXPECT_EQ(State().FirstOperand, c.first);
    EXPECT_EQ(State().SecondOperand, 7);
    EXPECT_EQ(State().PictureFileName, "ris/1.jpg");
    // The one reseeding belongs to the Start of level 1.
    EXPECT_EQ(reseeds, 1);
    EXPECT_TRUE(view.okEnabled);
}

INSTANTIATE_TEST_SUITE_P(Lines, TBadStartTest, testing::ValuesIn(kBadStartCases),
                         CaseName<TBadStartCase>);

TEST_F(TQuizTest, FaultyLineAfterAnAnswerIsPassedOver) {
    // Every line is cut at the section's first sign, so 7-2= has an empty first operand, and so
    // has a marker written directly after the last question.
    ChooseLevel2("3+4=\r\n7-2=\r\n1+1=\r\n\xB9"
                 "3\r\n");
    quiz.Start();
    Tap(7);
    view.TakeLog();
    EXPECT_EQ(ErrorOf<TConversionError>([&] { quiz.Answer(); }), "'' is not a valid integer value");
    EXPECT_EQ(view.TakeLog().back(), "Panel5 7-2=");
    EXPECT_EQ(State().RightCount, 1);
    EXPECT_EQ(State().TapCount, 0);
    EXPECT_EQ(State().CurrentLine, "7-2=");
    EXPECT_EQ(State().FirstOperand, 3);
    EXPECT_EQ(State().SecondOperand, 4);

    // The failed line left the operands 3 and 4 in place, so seven taps are right although 7-2= is
    // on the panel.
    Tap(7);
    quiz.Answer();
    EXPECT_EQ(State().RightCount, 2);
    EXPECT_EQ(State().CurrentLine, "1+1=");
    EXPECT_EQ(State().PictureFileName, "ris/2.jpg");

    // No taps were made for 1+1=, so this answer is wrong, and the marker read next has no equals
    // sign and shows an empty expression.
    EXPECT_EQ(ErrorOf<TConversionError>([&] { quiz.Answer(); }), "'' is not a valid integer value");
    EXPECT_EQ(State().CurrentLine, "№3");
    EXPECT_EQ(view.panels[TPanel::Panel5], "");
    quiz.Answer();
    EXPECT_FALSE(view.okEnabled);
    // Four answers were given, two of them right: 12 * 2 / 4 = 6.
    EXPECT_EQ(view.panels[TPanel::Panel1], "6");
}

struct TArithmeticCase {
    const char* name;
    std::string question;
    std::string error;
    TLog blanking;
};

// The quotient of the second case would be 2147483648, one more than the largest value. Blanking
// covers as many cells as the operands say, so neither the zero divisor nor the negative operands
// add any.
const TArithmeticCase kArithmeticCases[] = {
    {"divisor zero",
     "5:0=",
     "Division by zero",
     {"Load 25..48 ris/icon.jpg", "Load 1..5 ris/icon.jpg"}},
    {"smallest by minus one", "-2147483648:-1=", "Integer overflow", {"Load 25..48 ris/icon.jpg"}},
};

class TArithmeticTest : public TQuizTest, public testing::WithParamInterface<TArithmeticCase> {};

TEST_P(TArithmeticTest, EveryOkPressRepeatsTheError) {
    const TArithmeticCase& c = GetParam();
    ChooseLevel2(c.question + "\r\n1+1=\r\n");
    quiz.Start();
    Tap(2);
    view.TakeLog();
    // The error strikes after the answer is counted and the cells are blanked, but before taps are
    // cleared or a line is read. The second press therefore meets the same question with the same
    // two taps.
    for (int press = 1; press <= 2; ++press) {
        EXPECT_EQ(ErrorOf<TArithmeticError>([&] { quiz.Answer(); }), c.error);
        EXPECT_EQ(view.TakeLog(), c.blanking);
        EXPECT_EQ(State().AnsweredCount, press);
        EXPECT_EQ(State().TapCount, 2);
        EXPECT_EQ(State().RightCount + State().WrongCount, 0);
        EXPECT_EQ(State().CurrentLine, c.question);
    }
}

INSTANTIATE_TEST_SUITE_P(Questions, TArithmeticTest, testing::ValuesIn(kArithmeticCases),
                         CaseName<TArithmeticCase>);

TEST_F(TQuizTest, AnswerWithoutAnySignIsWrongAndReadsOn) {
    ChooseLevel2("7=\r\n2+2=\r\n");
    EXPECT_EQ(ErrorOf<TConversionError>([&] { quiz.Start(); }), "'' is not a valid integer value");
    EXPECT_EQ(State().SignText, "");
    EXPECT_EQ(view.TakeLog().back(), "Panel2 ");

    // No sign, no expected result: even the taps that 7 would ask for are wrong.
    Tap(7);
    view.TakeLog();
    // The sign is settled at Start, so 2+2= is also cut at the empty sign: its first operand is
    // empty and the conversion fails again.
    EXPECT_EQ(ErrorOf<TConversionError>([&] { quiz.Answer(); }), "'' is not a valid integer value");
    EXPECT_EQ(view.TakeLog(), (TLog{"Load 25..48 ris/icon.jpg", "Panel6 Плохо", "Panel8 Неверно 1",
                                    "Panel5 2+2="}));
    EXPECT_EQ(State().CurrentLine, "2+2=");
}

TEST_F(TQuizTest, PictureErrorsPassUnchanged) {
    ChooseLevel2("3+4=\r\n");
    view.failingCell = 2;
    EXPECT_EQ(ErrorOf<TFakePictureError>([&] { quiz.Start(); }), "JPEG error #53");
    EXPECT_EQ(view.TakeLog(), Concat(kStartResets, {"Panel5 3+4=", "Panel2 +", "Load 1 ris/1.jpg",
                                                    "Fail 2 ris/1.jpg"}));
    // The exception leaves Start before the reseeding, with cell 1 already loaded.
    EXPECT_EQ(reseeds, 0);

    // The tap counts before its picture fails.
    view.failingCell = 30;
    EXPECT_THROW(quiz.TapTile(30), TFakePictureError);
    EXPECT_EQ(State().TapCount, 1);

    // A damaged placeholder stops every OK press right after the count of answers.
    view.failingCell = 25;
    for (int press = 1; press <= 2; ++press) {
        EXPECT_THROW(quiz.Answer(), TFakePictureError);
        EXPECT_EQ(State().AnsweredCount, press);
        EXPECT_EQ(State().TapCount, 1);
    }
    EXPECT_EQ(view.panels.count(TPanel::Panel7), 1u);
    EXPECT_EQ(view.panels[TPanel::Panel6], "");
}

TEST_F(TQuizTest, SecondStartBeginsTheSectionAgain) {
    ChooseLevel2("3+4=\r\n1+1=\r\n5+5=\r\n");
    quiz.Start();
    Tap(7);
    quiz.Answer();
    quiz.Answer();
    EXPECT_EQ(State().CurrentLine, "5+5=");
    view.TakeLog();

    quiz.Start();
    EXPECT_EQ(view.TakeLog(),
              Concat(kStartResets,
                     {"Panel5 3+4=", "Panel2 +", "Load 1..3 ris/1.jpg", "Load 13..16 ris/1.jpg"}));
    EXPECT_EQ(State().AnsweredCount, 0);
    EXPECT_EQ(State().RightCount, 0);
    EXPECT_EQ(State().WrongCount, 0);
    EXPECT_EQ(State().PictureFileName, "ris/1.jpg");
}

TEST_F(TQuizTest, NewOperationTakesEffectAtTheNextStart) {
    ChooseLevel2("3+4=\r\n1+1=\r\n");
    // The lines of this file end in a bare line feed, so the run also shows that no carriage
    // return is needed.
    folder.Write("ris/vuch.plv", "\xB9"
                                 "2\n9-1=\n");
    quiz.Start();
    view.TakeLog();
    quiz.SelectOperation("Вычитание");
    EXPECT_EQ(view.TakeLog(), TLog{"Panel4 Вычитание"});
    EXPECT_EQ(State().TaskFileName, "ris/vuch.plv");
    // The running section goes on with the file it was started from, although TaskFileName already
    // names the new one.
    quiz.Answer();
    EXPECT_EQ(State().CurrentLine, "1+1=");
    quiz.Start();
    EXPECT_EQ(State().CurrentLine, "9-1=");
    EXPECT_EQ(State().SignText, "-");
}

TEST_F(TQuizTest, EveryTapCounts) {
    // No run has been started yet, so the tap is ignored.
    quiz.TapTile(25);
    EXPECT_EQ(State().TapCount, 0);
    EXPECT_EQ(view.TakeLog(), TLog{});

    ChooseLevel2("3+4=\r\n");
    quiz.Start();
    view.TakeLog();
    Tap(1, 30);
    Tap(1, 30);
    Tap(1, 30);
    EXPECT_EQ(State().TapCount, 3);
    // Three lines and no range, because the fake view folds only a load into the next higher cell.
    EXPECT_EQ(view.TakeLog(),
              (TLog{"Load 30 ris/1.jpg", "Load 30 ris/1.jpg", "Load 30 ris/1.jpg"}));
}

TEST_F(TQuizTest, OperationCaptionsChooseTheTaskFile) {
    // The order of the rows matters: a caption that names no operation keeps the file chosen
    // before it, so the help caption stays with slog.plv and the empty one with delen.plv.
    const std::pair<std::string, std::string> choices[] = {
        {"Сложение", "ris/slog.plv"}, {"Помощь", "ris/slog.plv"},     {"Деление", "ris/delen.plv"},
        {"", "ris/delen.plv"},        {"Умножение", "ris/umnog.plv"}, {"Вычитание", "ris/vuch.plv"},
    };
    for (const auto& [caption, file] : choices) {
        quiz.SelectOperation(caption);
        EXPECT_EQ(view.TakeLog(), TLog{"Panel4 " + caption});
        EXPECT_EQ(State().TaskFileName, file) << caption;
    }
}

TEST_F(TQuizTest, LevelIsTheCaptionsSecondCharacter) {
    // Characters are counted, not bytes: Ж takes two bytes in UTF-8, yet the second character of
    // "Ж2" is 2. A caption of fewer than two characters gives an empty level, and Start is enabled
    // all the same.
    const std::pair<std::string, std::string> levels[] = {
        {"&2 уровень", "2"}, {"&3 уровень", "3"}, {"2", ""},   {"", ""},
        {"&Жук", "Ж"},       {"Ж2", "2"},         {"Жё", "ё"},
    };
    for (const auto& [caption, digit] : levels) {
        quiz.SelectLevel(caption);
        EXPECT_EQ(view.TakeLog(), TLog{"Start on"});
        EXPECT_EQ(State().LevelDigit, digit) << caption;
    }
}

TEST_F(TQuizTest, FeedbackPhrasesByIndex) {
    const char* praise[] = {"Умничка!",     "Неплохо!", "Здорово!", "Отлично!",
                            "Так держать!", "Молодец!", "Супер!",   "Классно!"};
    const char* consolation[] = {"Плохо",    "Не повезло", "Не угадал", "Бывает",
                                 "Не горюй", "Неверно",    "Ух-Ух",     "Я опечален"};
    for (int index = 0; index < 8; ++index) {
        // One index is used up by the praise, the other by the consolation.
        draws = {index, index};
        EXPECT_EQ(quiz.PickFeedback(true), praise[index]);
        EXPECT_EQ(quiz.PickFeedback(false), consolation[index]);
    }
}

TEST(QuizRandomTest, StandardGeneratorDrawsEveryPhraseAlike) {
    TTempFolder folder;
    TFakeQuizView view;
    // Built without a random source, so the quiz draws from its own.
    TQuiz quiz(view);
    std::map<std::string, int> counts;
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[quiz.PickFeedback(true)];
    }
    // Checked first because a phrase that was not drawn has no entry, and the loop below would
    // pass over it.
    ASSERT_EQ(counts.size(), 8u);
    // 1000 expected each; 200 off is more than six standard deviations.
    for (const auto& [phrase, count] : counts) {
        EXPECT_GT(count, 800) << phrase;
        EXPECT_LT(count, 1200) << phrase;
    }
}

} // namespace
