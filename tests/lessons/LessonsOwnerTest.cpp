/*
 * Checks how an open lessons folder is described by comparing it with the teacher's own folder,
 * the class folder and the samples, and whether it is reported as writable. A folder that matches
 * none of them is plain "lessons from a folder". The read-only case runs its check through
 * RunUnprivileged and brings the result back as text.
 */
#include "tools/lessons/LessonsOwner.h"

#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(LessonsOwnerTest, SaysWhoseLessonsAFolderHolds) {
    TTempFolder folder;
    for (const char* name :
         {"own/ris/slog.plv", "class/ris/slog.plv", "samples/ris/slog.plv", "other/ris/slog.plv"}) {
        folder.Write(name, "");
    }
    const fs::path& root = folder.Path();
    const auto whose = [&](const fs::path& open, const fs::path& classes) {
        return OwnerOf(open, root / "own", classes, root / "samples").words;
    };
    EXPECT_EQ(whose(root / "own", root / "class"), "ваши уроки");
    // A trailing slash must not make the same folder look like another one.
    EXPECT_EQ(whose(root / "own/", root / "class"), "ваши уроки");
    EXPECT_EQ(whose(root / "class", root / "class"), "уроки класса");
    EXPECT_EQ(whose(root / "samples", root / "class"), "образцы");
    EXPECT_EQ(whose(root / "other", root / "class"), "уроки из папки");
    // With no class folder given, the same path is no longer the class's.
    EXPECT_EQ(whose(root / "class", ""), "уроки из папки");
    EXPECT_TRUE(OwnerOf(root / "own", root / "own", "", "").writable);
}

TEST(LessonsOwnerTest, AFolderTheTeacherMayNotWriteIsReadOnlyAndSaysWhy) {
    TTempFolder folder;
    folder.Write("class/ris/slog.plv", "");
    const fs::path classes = folder.Path() / "class";
    ::chmod((classes / "ris").c_str(), 0555);
    // Root may write whatever the mode bits say, so under root the 0555 set above would not show.
    const TUnprivilegedRun run = RunUnprivileged([&] {
        const TLessonsOwner owner = OwnerOf(classes, folder.Path() / "own", classes, "");
        return std::string(owner.writable ? "writable" : "read-only") + "|" + owner.readOnly;
    });
    ::chmod((classes / "ris").c_str(), 0755);
    // The mode is put back before this assertion, which leaves the test when it fails: an ordinary
    // user can't delete files from a folder without write permission.
    ASSERT_TRUE(run.ran) << run.output;
    EXPECT_EQ(run.output, "read-only|Эти уроки класса открыты только для чтения: в папку «" +
                              (classes / "ris").string() +
                              "» вам нельзя писать. Чтобы их менять, возьмите их в свою папку "
                              "уроков («Отправить уроки…», затем «Взять уроки…» в своей папке).");
}

} // namespace
