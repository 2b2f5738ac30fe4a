/*
 * Checks which lessons folder is picked from a colon-separated list of folders: the first entry
 * whose tikvara/ris holds lessons wins, and the samples folder is the fallback. Each case writes
 * "@" where the temporary folder goes, since its path is known only at run time, and WithFolder
 * fills it in before the call.
 */
#include "tools/lessons/ClassLessons.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// As the launcher's own test: blanks, Cyrillic letters and a pattern in the folders' names.
struct SourceCase {
    const char* name;
    std::string dirs;     // "@" stands for the test's folder
    const char* expected; // within the test's folder; "" for the samples
};

// The folders on disk are the same for all the cases; a case varies the list alone.
const SourceCase kSourceCases[] = {
    {"the first with lessons", "@/классы и уроки:@/a*", "классы и уроки/tikvara"},
    {"in order", "@/a*:@/классы и уроки", "a*/tikvara"},
    {"past a folder without lessons", "@/пусто:@/a*", "a*/tikvara"},
    {"past ris that is a file", "@/файл:@/a*", "a*/tikvara"},
    {"past empty entries", "::@/a*:", "a*/tikvara"},
    {"a pattern is no pattern", "@/a?", ""},
    {"a relative entry is passed over", "ab", ""},
    {"none with lessons", "@/пусто:@/файл", ""},
};

std::string WithFolder(const std::string& dirs, const fs::path& folder) {
    std::string out;
    for (char c : dirs) {
        out += c == '@' ? folder.string() : std::string(1, c);
    }
    return out;
}

TEST(ClassLessonsTest, TakesTheFirstClassFolderWithLessonsElseTheSamples) {
    TTempFolder folder; // the working folder too, where "ab" would be found
    folder.Write("классы и уроки/tikvara/ris/slog.plv", "");
    folder.Write("a*/tikvara/ris/slog.plv", "");
    // Lessons do lie under the relative entry "ab", so its case shows that the entry is refused
    // for being relative and not for being empty.
    folder.Write("ab/tikvara/ris/slog.plv", "");
    // Here the task file lies straight in tikvara, with no ris folder; in the next one ris exists
    // but is a plain file.
    folder.Write("пусто/tikvara/slog.plv", "");
    folder.Write("файл/tikvara/ris", "");
    const fs::path samples = "/samples";
    for (const SourceCase& test : kSourceCases) {
        const std::string dirs = WithFolder(test.dirs, folder.Path());
        const fs::path expected =
            std::string(test.expected).empty() ? samples : folder.Path() / test.expected;
        EXPECT_EQ(LessonsSource(dirs.c_str(), samples), expected) << test.name;
    }
}

TEST(ClassLessonsTest, LooksInTheDefaultFoldersWhenUnsetOrEmpty) {
    // What the default folders hold depends on the machine, so the two answers are compared with
    // each other and not with a fixed path.
    EXPECT_EQ(ClassLessonsFolder(nullptr), ClassLessonsFolder("/usr/local/share:/usr/share"));
    EXPECT_EQ(ClassLessonsFolder(""), ClassLessonsFolder("/usr/local/share:/usr/share"));
}

} // namespace
