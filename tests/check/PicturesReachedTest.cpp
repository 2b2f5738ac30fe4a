// Whether every numbered picture of a data folder is one that a child sees: the first two
// questions of a level show 1.jpg and question n after them n - 1.jpg, so a picture past the
// longest level, and 0.jpg, is never shown; a level longer than its pictures is named as such.
#include "CaseName.h"
#include "RecordingSink.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tools/check/FolderCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "№1" and `count` questions, in CP1251.
std::string Level(int count) {
    std::string text = "\xB9"
                       "1\r\n";
    for (int i = 0; i < count; ++i) {
        text += "1+1=2\r\n";
    }
    return text;
}

struct TReachCase {
    const char* name;
    int longest;                   // questions of the longest level
    std::vector<int> pictures;     // the numbered pictures in ris/
    std::vector<std::string> said; // the warnings about the folder's pictures, their starts
    bool allFiles = true;          // false: the division file is missing
};

const TReachCase kReachCases[] = {
    {"every picture reached", 4, {1, 2, 3}, {}},
    {"the next free number past a level of nine",
     9,
     {1, 2, 3, 4, 5, 6, 7, 8, 10},
     {"картинку ris/10.jpg не покажет ни один вопрос: самый длинный уровень (ris/slog.plv, "
      "уровень 1) — 9 вопросов, и он показывает картинки 1.jpg–8.jpg; картинку 10.jpg ребёнок "
      "увидит на 11-м вопросе уровня"}},
    {"a run of pictures is said once",
     2,
     {1, 2, 3, 4},
     {"картинки ris/2.jpg–4.jpg не покажет ни один вопрос: самый длинный уровень (ris/slog.plv, "
      "уровень 1) — 2 вопроса, и он показывает только картинку 1.jpg"}},
    {"runs apart are said apart",
     3,
     {1, 2, 5, 7},
     {"картинку ris/5.jpg не покажет", "картинку ris/7.jpg не покажет"}},
    {"0.jpg is never shown", 3, {0, 1, 2}, {"картинку ris/0.jpg ребёнок не увидит никогда"}},
    {"nothing said while a task file is missing", 2, {1, 2, 3, 4}, {}, false},
};

class TPicturesReached : public testing::TestWithParam<TReachCase> {};

TEST_P(TPicturesReached, NamesThePicturesNoLevelShows) {
    const TReachCase& c = GetParam();
    TTempFolder folder;
    folder.Write("ris/slog.plv", Level(c.longest));
    folder.Write("ris/vuch.plv", Level(1));
    folder.Write("ris/umnog.plv", Level(1));
    if (c.allFiles) {
        folder.Write("ris/delen.plv", Level(1));
    }
    for (int number : c.pictures) {
        folder.WritePicture("ris/" + std::to_string(number) + ".jpg", TRgb{0, 0, 0});
    }
    folder.WritePicture("ris/icon.jpg", TRgb{0, 0, 0});
    TRecordingSink sink;
    TFolderCheck(folder.Path(), {}).Run(sink);
    std::vector<std::string> said;
    for (const TEvent& event : sink.events) {
        if (event.file == "ris" && event.level == 0) {
            said.push_back(event.text);
            // The window links the finding to its picture: the first of the run.
            EXPECT_TRUE(event.text.find(event.picture) != std::string::npos) << event.picture;
        }
    }
    ASSERT_EQ(said.size(), c.said.size()) << (said.empty() ? "" : said.front());
    for (std::size_t i = 0; i < said.size(); ++i) {
        EXPECT_TRUE(said[i].starts_with(c.said[i])) << said[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TPicturesReached, testing::ValuesIn(kReachCases),
                         CaseName<TReachCase>);

// A level whose last questions have no pictures, and none of a later number: the level is longer
// than its pictures, which the finding says first.
TEST(LevelLongerThanPictures, IsNamedAtTheFirstQuestionWithout) {
    struct TLongerCase {
        std::vector<int> pictures;
        std::string said; // the start of the finding at line 6, the fifth question
    };
    const TLongerCase cases[] = {
        {{1, 2, 3},
         "уровень длиннее своих картинок: в нём 6 вопросов, а картинки кончаются на 3.jpg; нет "
         "картинок ris/4.jpg–5.jpg: вместо вопросов в строках 6–7"},
        // A later picture stands after the gap: the gap is missing pictures, not a short set.
        {{1, 2, 3, 7}, "нет картинок ris/4.jpg–5.jpg"},
    };
    for (const TLongerCase& c : cases) {
        TTempFolder folder;
        for (const char* file :
             {"ris/slog.plv", "ris/vuch.plv", "ris/umnog.plv", "ris/delen.plv"}) {
            folder.Write(file, Level(std::string(file) == "ris/slog.plv" ? 6 : 1));
        }
        for (int number : c.pictures) {
            folder.WritePicture("ris/" + std::to_string(number) + ".jpg", TRgb{0, 0, 0});
        }
        folder.WritePicture("ris/icon.jpg", TRgb{0, 0, 0});
        TRecordingSink sink;
        TFolderCheck(folder.Path(), {}).Run(sink);
        TEvent said;
        for (const TEvent& event : sink.events) {
            if (event.file == "ris/slog.plv" && event.line == 6) {
                said = event;
            }
        }
        EXPECT_TRUE(said.text.starts_with(c.said)) << said.text;
        EXPECT_EQ(said.picture, "ris/4.jpg");
    }
}

} // namespace
