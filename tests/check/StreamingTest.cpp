// The checker as a library: what reaches the sink, in which order, for levels small enough to be
// said in one go and for those with more findings than the checker holds at once.
#include "RecordingSink.h"
#include "quiz/TaskReader.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tools/check/FolderCheck.h"
#include "tools/check/Quoting.h"
#include "tools/check/TaskFileCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each of the `count` copies ends in CR LF too, so a second block can be appended directly and
// starts on a new line. With a marker as `first`, the copy of index i stands at line i + 2 of the
// file.
std::string Lines(const std::string& first, int count, const std::string& line) {
    std::string text = first + "\r\n";
    for (int i = 0; i < count; ++i) {
        text += line + "\r\n";
    }
    return text;
}

struct TLongLevelCase {
    const char* name;
    int questions;
};

// Every question of these levels is faulty, so the number of questions is also the least number of
// findings: 10 stay under kBufferedFindings, and 500 past it cannot all be held at once.
const TLongLevelCase kLongLevelCases[] = {
    {"held until its summary is known", 10},
    {"read a second time", static_cast<int>(TTaskFileCheck::kBufferedFindings) + 500},
};

class LongLevel : public testing::TestWithParam<TLongLevelCase> {};

TEST_P(LongLevel, EveryFaultyLineOnceInLineOrderAfterTheSummary) {
    const int questions = GetParam().questions;
    TTempFolder folder;
    // The marker's literal is split because a hex escape takes every hex digit after it: written
    // together, the 1 would become part of the escape instead of the level's digit.
    folder.Write("ris/slog.plv", Lines("\xB9"
                                       "1",
                                       questions, "x+1="));
    TRecordingSink sink;
    TFolderCheck(folder.Path(), {}).Run(sink);

    const std::vector<TEvent> level = sink.Level("ris/slog.plv", '1');
    ASSERT_FALSE(level.empty());
    ASSERT_EQ(level[0].level, 'L');
    EXPECT_TRUE(level[0].summary.found);
    EXPECT_EQ(level[0].summary.markerLine, 1);
    EXPECT_EQ(level[0].summary.questions, questions);
    std::vector<int> faultyLines;
    int lastLine = 0;
    for (std::size_t i = 1; i < level.size(); ++i) {
        // Findings may share a line, so the order is checked as not falling rather than as rising.
        EXPECT_GE(level[i].line, lastLine) << level[i].text;
        lastLine = level[i].line;
        // The folder has no pictures either, so findings of other kinds may stand among these;
        // only the operand's error is counted.
        if (level[i].text.starts_with("«'x' is not a valid integer value»")) {
            faultyLines.push_back(level[i].line);
        }
    }
    // The count and the line of each entry together show that reading the level twice neither
    // repeats a finding nor drops one. The count comes first, as it also keeps the indexing below
    // in range.
    ASSERT_EQ(faultyLines.size(), static_cast<std::size_t>(questions));
    for (int i = 0; i < questions; ++i) {
        ASSERT_EQ(faultyLines[static_cast<std::size_t>(i)], i + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Checker, LongLevel, testing::ValuesIn(kLongLevelCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest does not accept blanks in a parameter's name.
                             std::erase(name, ' ');
                             return name;
                         });

TEST(Checker, SaysMissingPicturesOfQuestionsInARowOnce) {
    TTempFolder folder;
    folder.Write("ris/slog.plv", Lines("\xB9"
                                       "1",
                                       3000, "1+1=2"));
    folder.Write("ris/1.jpg", "not a picture, but there");
    TRecordingSink sink;
    TFolderCheck(folder.Path(), {}).Run(sink);

    const std::vector<TEvent> level = sink.Level("ris/slog.plv", '1');
    ASSERT_EQ(level.size(), 3u);
    EXPECT_EQ(level[1].line, 2);
    EXPECT_EQ(level[1].text, "картинка ris/1.jpg не открывается: на первом и втором вопросах "
                             "ребёнок увидит ошибку «JPEG error #53»");
    EXPECT_EQ(level[2].line, 4);
    EXPECT_EQ(level[2].text, "уровень длиннее своих картинок: в нём 3000 вопросов, а картинки "
                             "кончаются на 1.jpg; нет картинок ris/2.jpg–2999.jpg: вместо вопросов "
                             "в строках 4–3001 ребёнок увидит «Графический файл не найден!»");
}

// Past the opening, plain questions are read from the file's bytes; the others among them are
// decoded and said in their own text, at their own character.
TEST(Checker, SaysTheUncommonQuestionsOfALongLevelInTheirOwnText) {
    TTempFolder folder;
    for (int n = 1; n <= 40; ++n) {
        folder.WritePicture("ris/" + std::to_string(n) + ".jpg", {144, 208, 144});
    }
    folder.Write("ris/slog.plv", Lines("\xB9"
                                       "1",
                                       30, "1+1=2") +
                                     "1+\xF5=\r\n2+2=5\r\n13+\xC0\xC1=\r\n" +
                                     Lines("3+3=6", 5, "4+4=8"));
    TRecordingSink sink;
    TFolderCheck(folder.Path(), {}).Run(sink);

    const std::vector<TEvent> level = sink.Level("ris/slog.plv", '1');
    ASSERT_EQ(level.size(), 4u);
    EXPECT_EQ(level[0].summary.questions, 39);
    // Columns count from 1: in 13+АБ= the bad operand starts at the fourth character. Column 0
    // goes with the wrong result, which is not tied to a character.
    const struct {
        int line;
        int column;
        std::string text;
    } expected[] = {
        {32, 3,
         "«'х' is not a valid integer value» — это не целое число: в нём «х», а число пишется "
         "цифрами"},
        {33, 0, "после «=» записано 5, а программа ждёт ответ 4"},
        {34, 4,
         "«'АБ' is not a valid integer value» — это не целое число: в нём «А», а число пишется "
         "цифрами"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(level[i + 1].line, expected[i].line);
        EXPECT_EQ(level[i + 1].column, expected[i].column);
        EXPECT_EQ(level[i + 1].text, expected[i].text);
    }
}

TEST(Checker, SaysALineOverTheReadersLimitAsTheProgramShowsItAndQuotesItCut) {
    TTempFolder folder;
    folder.WritePicture("ris/1.jpg", {144, 208, 144});
    folder.WritePicture("ris/2.jpg", {144, 208, 144});
    const std::string longLine(kMaxLineBytes + 1, '7');
    folder.Write("ris/slog.plv", "\xB9"
                                 "1\r\n1+1=2\r\n" +
                                     longLine + "+1=\r\n2+2=4\r\n\r\n5+5=" + longLine + "\r\n");
    TRecordingSink sink;
    TFolderCheck(folder.Path(), {}).Run(sink);

    const std::vector<TEvent> level = sink.Level("ris/slog.plv", '1');
    ASSERT_GE(level.size(), 3u);
    EXPECT_EQ(level[0].summary.questions, 3);
    EXPECT_EQ(level[1].line, 3);
    EXPECT_EQ(level[1].text, "«The question line is longer than 16 MiB» — строка длиннее 16 МиБ: "
                             "программа прочтёт только её начало и вместо вопроса покажет эту "
                             "ошибку");
    // The line after the section's end is quoted by its start only; it comes last in line order.
    const TEvent& stray = level.back();
    ASSERT_EQ(stray.line, 6);
    // The quote holds kLongestQuote bytes before the ellipsis: the four of 5+5= and sevens for the
    // rest.
    EXPECT_EQ(stray.text, "строка «5+5=" + std::string(kLongestQuote - 4, '7') +
                              "…» похожа на вопрос, но раздел кончился пустой строкой 5: ни она, "
                              "ни вопросы за ней не будут заданы");
}

} // namespace
