/*
 * Checks where the lessons folder is placed and how it is first filled from the samples. A table
 * drives the choice of path from two environment values, without touching the disk. The other
 * tests share a fixture that lays out samples in a temporary folder, then call MakeLessonsFolder
 * and compare its returned names with what the disk holds. Calling it again on a folder already
 * made has to return an empty list.
 */
#include "tools/teacher/LessonsFolder.h"

#include "tests/support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;

namespace {

// A null pointer stands for a variable that is not set, "" for one set to nothing. An empty folder
// is the expected answer when neither value gives a usable place.
struct FolderCase {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    fs::path folder;
};

const FolderCase kFolderCases[] = {
    {"data home given", "/data", "/home/u", "/data/tikvara"},
    {"data home unset", nullptr, "/home/u", "/home/u/.local/share/tikvara"},
    {"data home empty", "", "/home/u", "/home/u/.local/share/tikvara"},
    {"relative data home ignored", "data", "/home/u", "/home/u/.local/share/tikvara"},
    {"no home", nullptr, nullptr, ""},
    {"empty home", "x", "", ""},
};

TEST(LessonsFolderTest, FollowsTheDataHome) {
    for (const FolderCase& test : kFolderCases) {
        EXPECT_EQ(LessonsFolder(test.xdgDataHome, test.home), test.folder) << test.name;
    }
}

// Tells a file that cannot be opened (nullopt) from an empty one (an empty string).
std::optional<std::string> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no fixed order, so they are sorted to compare with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

class MakeLessonsFolderTest : public testing::Test {
protected:
    MakeLessonsFolderTest() {
        folder.Write("samples/ris/1.jpg", "picture one");
        folder.Write("samples/ris/icon.jpg", "placeholder");
        // The digit 1 is written \x31 because a hex escape takes in every hex digit that follows:
        // \xB91 would be a single value too large for a char.
        folder.Write("samples/ris/slog.plv", "\xB9\x31\r\n1+1=2\r\n");
        // A folder among the samples, which is not to be copied: the expected lists leave it out.
        fs::create_directories(samples / "ris/nested");
    }

    // Has to stay the first member: the two paths below are built from it, and members are
    // initialised in the order they are declared.
    TTempFolder folder;
    fs::path samples = folder.Path() / "samples";
    fs::path lessons = folder.Path() / "home/.local/share/tikvara";
};

TEST_F(MakeLessonsFolderTest, CopiesTheSamplesOnFirstUseAndNothingOnTheNext) {
    EXPECT_EQ(MakeLessonsFolder(samples, lessons),
              (std::vector<std::string>{"1.jpg", "icon.jpg", "slog.plv"}));
    EXPECT_EQ(Names(lessons / "ris"), (std::vector<std::string>{"1.jpg", "icon.jpg", "slog.plv"}));
    // The names are compared first because two files that cannot be opened would both read as
    // nullopt and pass as equal here.
    for (const char* name : {"1.jpg", "icon.jpg", "slog.plv"}) {
        EXPECT_EQ(Read(lessons / "ris" / name), Read(samples / "ris" / name)) << name;
    }
    EXPECT_EQ((fs::status(lessons / "ris/slog.plv").permissions() & fs::perms::owner_write),
              fs::perms::owner_write);

    EXPECT_TRUE(MakeLessonsFolder(samples, lessons).empty());
}

TEST_F(MakeLessonsFolderTest, NeverReplacesWhatIsThere) {
    folder.Write("home/.local/share/tikvara/ris/slog.plv", "the teacher's own");
    fs::create_directories(lessons / "ris/icon.jpg");
    // A link to nothing: fs::exists follows it and reports false, yet the name is taken. A copy
    // written through it would create ris/nowhere.jpg, which the last check rules out.
    fs::create_symlink("nowhere.jpg", lessons / "ris/1.jpg");

    EXPECT_TRUE(MakeLessonsFolder(samples, lessons).empty());
    EXPECT_EQ(Read(lessons / "ris/slog.plv"), "the teacher's own");
    EXPECT_TRUE(fs::is_directory(lessons / "ris/icon.jpg"));
    EXPECT_EQ(fs::read_symlink(lessons / "ris/1.jpg"), "nowhere.jpg");
    EXPECT_FALSE(fs::exists(lessons / "ris/nowhere.jpg"));
}

// The samples are copied when the folder is made and never again: a sample the teacher deleted
// stays deleted, and no half-made folder is left for the next start to take as made.
TEST_F(MakeLessonsFolderTest, ASampleDeletedStaysDeleted) {
    ASSERT_EQ(MakeLessonsFolder(samples, lessons).size(), 3u);
    fs::remove(lessons / "ris/1.jpg");
    EXPECT_TRUE(MakeLessonsFolder(samples, lessons).empty());
    EXPECT_EQ(Names(lessons / "ris"), (std::vector<std::string>{"icon.jpg", "slog.plv"}));
    EXPECT_EQ(Names(lessons), std::vector<std::string>{"ris"}) << "no temporary folder is left";
}

TEST_F(MakeLessonsFolderTest, RefusesWhatItCannotMake) {
    EXPECT_THROW(MakeLessonsFolder(folder.Path() / "no-samples", lessons), TLessonsFolderError);
    EXPECT_FALSE(fs::exists(lessons)) << "nothing is made without samples";

    // Here ris exists but is no folder, so it must raise an error and not pass for a folder
    // already made, which would return an empty list.
    folder.Write("home/.local/share/tikvara/ris", "a file, not a folder");
    EXPECT_THROW(MakeLessonsFolder(samples, lessons), TLessonsFolderError);
    EXPECT_EQ(Read(lessons / "ris"), "a file, not a folder");
}

} // namespace
