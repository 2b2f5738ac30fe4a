/*
 * Checks which files belong in a lessons pack, how large each may be and in what order they are
 * listed. Names are matched exactly, by case and by path, and pictures are numbered 1 to 1000
 * without sign or leading zero. PackFilesOf is then run on a real folder that mixes such files
 * with others.
 */
#include "tools/lessons/PackRules.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    bool packed;
};

const NameCase kNameCases[] = {
    {"ris/slog.plv", true},
    {"ris/vuch.plv", true},
    {"ris/umnog.plv", true},
    {"ris/delen.plv", true},
    {"ris/icon.jpg", true},
    {"ris/1.jpg", true},
    {"ris/1000.jpg", true},
    {"ris/1001.jpg", false},
    {"ris/0.jpg", false},
    {"ris/01.jpg", false},
    {"ris/-1.jpg", false},
    {"ris/+1.jpg", false},
    {"ris/1.JPG", false},
    {"ris/1.jpeg", false},
    {"ris/.jpg", false},
    {"ris/1 .jpg", false},
    {"ris/SLOG.PLV", false},
    {"slog.plv", false},
    {"ris/x/slog.plv", false},
    {"./ris/slog.plv", false},
    {"ris/slog.plv.bak", false},
    {"versions/ris/slog.plv", false},
    {"ris/", false},
    {"", false},
};

TEST(PackRulesTest, TakesTheNamesOfALessonsFolderOnly) {
    for (const NameCase& test : kNameCases) {
        EXPECT_EQ(IsPackFileName(test.name), test.packed) << test.name;
    }
}

TEST(PackRulesTest, BoundsEachFileAsTheProgramReadsIt) {
    // The shift by 20 turns MiB into bytes: 16 << 20 is 16777216.
    EXPECT_EQ(LargestPackFile("ris/slog.plv"), 16 << 20);
    EXPECT_EQ(LargestPackFile("ris/icon.jpg"), 64 << 20);
    EXPECT_EQ(LargestPackFile("ris/7.jpg"), 64 << 20);
}

TEST(PackRulesTest, PacksTheLessonsInTheirOrderAndNothingElse) {
    TTempFolder folder;
    // The last name makes ris/1.jpg a folder, so it must be left out although its name is a valid
    // one.
    for (const char* name :
         {"ris/12.jpg", "ris/2.jpg", "ris/icon.jpg", "ris/delen.plv", "ris/slog.plv",
          "ris/notes.txt", "ris/3.jpg.bak", "versions/ris/slog.plv/1", "ris/1.jpg/inside"}) {
        folder.Write(name, "x");
    }
    // Pictures go by number: 2 comes before 12, while order by bytes would put "12.jpg" first.
    const std::vector<std::string> expected = {"ris/slog.plv", "ris/delen.plv", "ris/icon.jpg",
                                               "ris/2.jpg", "ris/12.jpg"};
    EXPECT_EQ(PackFilesOf(folder.Path()), expected);
}

} // namespace
