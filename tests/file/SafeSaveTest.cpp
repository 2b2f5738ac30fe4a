/*
 * Checks that SaveSafely either replaces a file completely, keeping the old bytes as a version, or
 * leaves it as it was and says why. The order relied on is temporary file beside the target, then
 * the version, then the rename; a callback in the options runs just before the rename and lets the
 * tests throw or end the process there. Other tests make single steps fail through a size limit, a
 * file in the place of a folder, or missing permissions. Steps that would alter or end the test
 * process run in a child, and those that need an ordinary user go through RunUnprivileged.
 */
#include "file/SafeSave.h"
#include "CaseName.h"
#include "FileTestHelpers.h"
#include "tests/support/Child.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace NFileTest;
using std::string;

class TSafeSaveTest : public testing::Test {
protected:
    fs::path Ris() const { return folder.Path() / "ris"; }
    fs::path File() const { return Ris() / "slog.plv"; }
    // Newest first, which is the order the expected lists below are written in.
    std::vector<string> Versions() const { return VersionBytes(folder.Path(), File()); }
    // The start of most refusals. The message for a version that cannot be kept has a different
    // wording and does not use it.
    string Cannot() const { return "не удалось сохранить «" + File().string() + "»: "; }

    TTempFolder folder;
};

TEST_F(TSafeSaveTest, WritesANewFileExactlyWithNoVersion) {
    fs::create_directory(Ris());
    const string bytes("\xB9"
                       "1\r\n1+1=\r\n\x00\x98\xFF",
                       12);
    SaveSafely(File(), bytes);
    EXPECT_EQ(Read(File()), bytes);
    EXPECT_EQ(Names(Ris()), TNames{"slog.plv"});
    // Nothing was replaced, so there is nothing to keep.
    EXPECT_TRUE(Versions().empty());
}

TEST_F(TSafeSaveTest, KeepsEveryVersionItReplacesBesideRis) {
    folder.Write("ris/slog.plv", "first\r\n");
    // Mode 0640, unlike the usual default for a new file, so that a replacement made without
    // copying the permissions would show.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(File(), mode);
    SaveSafely(File(), "second\r\n");
    SaveSafely(File(), "third\r\n", {TVersionReason::Fix, {}});
    EXPECT_EQ(Read(File()), "third\r\n");
    EXPECT_EQ(Versions(), (std::vector<string>{"second\r\n", "first\r\n"}));
    EXPECT_EQ(Names(Ris()), TNames{"slog.plv"}) << "nothing but the file in ris";
    const std::vector<TVersion> kept = TVersions(folder.Path()).List(File());
    // The reason belongs to the save that did the replacing, not to the one that wrote the bytes:
    // "second" was written by an ordinary save but replaced by the fix, so its version says Fix.
    EXPECT_EQ(kept[0].reason, TVersionReason::Fix);
    EXPECT_EQ(kept[1].reason, TVersionReason::Save);
    // Versions repeat the file's path below the lessons folder, with the file's name as a folder
    // that holds them.
    EXPECT_EQ(kept[0].path.parent_path(), folder.Path() / "versions/ris/slog.plv");
    // The teacher's own permissions stay, on the file and on its versions.
    for (const fs::path& path : {File(), kept[0].path, kept[1].path}) {
        EXPECT_EQ(fs::status(path).permissions(), mode) << path;
    }
}

// A draft of a lesson lives beside ris: it is saved as safely, under the lessons folder's lock,
// and its older bytes are nobody's version.
TEST_F(TSafeSaveTest, AFileOfTheProgramsOwnKeepsNoVersion) {
    const fs::path draft = folder.Path() / "drafts/slog.plv";
    folder.Write("drafts/slog.plv", "typed before");
    TSaveOptions options;
    options.keepVersion = false;
    // Names the folder whose lock is taken.
    options.lessons = folder.Path();
    SaveSafely(draft, "typed since", options);
    EXPECT_EQ(Read(draft), "typed since");
    EXPECT_EQ(Names(draft.parent_path()), TNames{"slog.plv"});
    EXPECT_TRUE(VersionBytes(folder.Path(), draft).empty());
    // The lock file remains after the save, so its presence shows which folder was locked.
    EXPECT_TRUE(fs::exists(folder.Path() / "versions/.lock")) << "the folder's own lock is held";
}

TEST_F(TSafeSaveTest, KeepsTheLastTwentyInOrderAlsoWithinOneSecond) {
    folder.Write("ris/slog.plv", "0");
    // Save number i replaces the text i - 1, so the 21 saves replace "0" to "20" while "21" stays
    // in the file. Twenty versions are kept, which leaves "20" down to "1".
    for (int i = 1; i <= 21; ++i) {
        SaveSafely(File(), std::to_string(i));
    }
    std::vector<string> expected;
    for (int i = 20; i >= 1; --i) {
        expected.push_back(std::to_string(i));
    }
    EXPECT_EQ(Versions(), expected) << "21 saves replace 21 versions: the oldest, 0, is gone";
    const std::vector<TVersion> kept = TVersions(folder.Path()).List(File());
    for (std::size_t i = 1; i < kept.size(); ++i) {
        // Names must sort in the order of time, also for saves that follow each other within a
        // second.
        EXPECT_GT(kept[i - 1].path.filename(), kept[i].path.filename());
        const auto& newer = kept[i - 1].replaced;
        const auto& older = kept[i].replaced;
        // Strictly later, down to the nanosecond: two versions with equal times would have no
        // order.
        EXPECT_TRUE(newer.tv_sec > older.tv_sec ||
                    (newer.tv_sec == older.tv_sec && newer.tv_nsec > older.tv_nsec));
    }
}

TEST_F(TSafeSaveTest, BringingAVersionBackKeepsTheCurrentOne) {
    folder.Write("ris/slog.plv", "old");
    SaveSafely(File(), "new");
    const TVersions versions(folder.Path());
    // The only version so far is "old". Restoring it is itself a save, so "new" becomes a version
    // with the reason Restore, and the restored version stays in the list behind it.
    versions.Restore(File(), versions.List(File()).at(0));
    EXPECT_EQ(Read(File()), "old");
    EXPECT_EQ(Versions(), (std::vector<string>{"new", "old"}));
    EXPECT_EQ(versions.List(File()).at(0).reason, TVersionReason::Restore);
    EXPECT_EQ(ReasonWords(TVersionReason::Restore), "возврат версии");
}

// What stops a save after the temporary file and the version are written, before the rename.
TEST_F(TSafeSaveTest, AFailureBeforeTheRenameLeavesTheFileAsItWas) {
    folder.Write("ris/slog.plv", "old\r\n");
    bool written = false;
    // The exception comes out of SaveSafely with its own type and is not turned into a TFileError.
    EXPECT_THROW(SaveSafely(File(), "new\r\n",
                            {TVersionReason::Save,
                             [&] {
                                 // Two names in ris are the old file and the temporary one. The
                                 // result is stored before the throw, since nothing after it runs.
                                 written = Names(Ris()).size() == 2 && Versions().size() == 1;
                                 throw std::runtime_error("the disk is gone");
                             }}),
                 std::runtime_error);
    EXPECT_TRUE(written) << "the seam runs with the new file and the version written";
    EXPECT_EQ(Read(File()), "old\r\n");
    EXPECT_EQ(Names(Ris()), TNames{"slog.plv"});
}

// A process killed between the temporary file and the rename cannot tidy up, but the file it was
// saving is still the old one, whole, and the next save removes what it left.
TEST_F(TSafeSaveTest, AKilledSaveLeavesTheOldFileWholeAndTheNextSaveTidies) {
    folder.Write("ris/slog.plv", "old\r\n");
    const TChildEnd end = RunInChild([&](string&) {
        // _exit ends the process without unwinding the stack or running destructors, so no cleanup
        // code gets a chance to remove the temporary file.
        SaveSafely(File(), "new\r\n", {TVersionReason::Save, [] { ::_exit(0); }});
        // Reached only if the callback never ran; the status then differs from the 0 that the
        // callback exits with.
        return 1;
    });
    ASSERT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0)
        << "the seam was not reached";
    EXPECT_EQ(Read(File()), "old\r\n");
    EXPECT_EQ(Names(Ris()).size(), 2U) << "the temporary that the killed save left";
    SaveSafely(File(), "newer\r\n");
    EXPECT_EQ(Names(Ris()), TNames{"slog.plv"});
    // Only the newest version is checked. The killed save had reached the point where its version
    // was already written, so the number of versions is not fixed here.
    EXPECT_EQ(Versions().front(), "old\r\n");
}

// A write that fails half way, as on a full disk: the file size limit makes the kernel refuse
// the temporary file's bytes past 4 KiB, as no room left on the device does.
TEST_F(TSafeSaveTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    folder.Write("ris/slog.plv", "old\r\n");
    // The limit and the ignored signal hold for the child only. Without ignoring SIGXFSZ, going
    // over the limit would kill the child instead of making the write fail with an error.
    const TChildEnd end = RunInChild([&]() -> string {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // 1 << 20 is 1048576 bytes, far past the 4096 allowed.
        return FileErrorOf([&] { SaveSafely(File(), string(1 << 20, 'x')); });
    });
    EXPECT_EQ(end.output, Cannot() + "временный файл не записывается: File too large. Прежний "
                                     "файл цел. Освободите место на диске и сохраните снова");
    EXPECT_EQ(Read(File()), "old\r\n");
    EXPECT_EQ(Names(Ris()), TNames{"slog.plv"});
    // The old bytes are few enough to fit under the limit, so a version could have been written.
    // None is left, because the save stops at the temporary file before it.
    EXPECT_TRUE(Versions().empty());
}

TEST_F(TSafeSaveTest, AVersionThatCannotBeKeptStopsTheSave) {
    folder.Write("ris/slog.plv", "old\r\n");
    // The versions of slog.plv need a folder at this path. A file there makes the system answer
    // "Not a directory".
    folder.Write("versions/ris/slog.plv", "a file where the versions' folder goes");
    EXPECT_EQ(FileErrorOf([&] { SaveSafely(File(), "new\r\n"); }),
              "прежний вид «" + File().string() +
                  "» не сохраняется как версия, поэтому файл не заменён: Not a directory");
    EXPECT_EQ(Read(File()), "old\r\n");
    // The temporary file has to be removed on this path too, although the failure comes from
    // another folder.
    EXPECT_EQ(Names(Ris()), TNames{"slog.plv"});
}

struct TRefusedCase {
    const char* name;
    // Puts something at slog.plv in ris that a save must refuse. The folder outside is there for a
    // link to point into.
    void (*make)(const fs::path& ris, const fs::path& outside);
    const char* why; // after the path; @ stands for the folder outside
};

const TRefusedCase kRefusedCases[] = {
    {"link in the folder",
     [](const fs::path& ris, const fs::path&) { fs::create_symlink("real.plv", ris / "slog.plv"); },
     "это ссылка на другой файл, а заменяется только обычный файл"},
    {"link out of the folder",
     [](const fs::path& ris, const fs::path& outside) {
         fs::create_symlink(outside / "real.plv", ris / "slog.plv");
     },
     "это ссылка на «@/real.plv» вне папки уроков; через неё ничего не записывается, и она "
     "оставлена как есть"},
    {"folder", [](const fs::path& ris, const fs::path&) { fs::create_directory(ris / "slog.plv"); },
     "это не обычный файл, а папка"},
    {"named pipe",
     [](const fs::path& ris, const fs::path&) { ::mkfifo((ris / "slog.plv").c_str(), 0644); },
     "это не обычный файл, а канал"},
    {"read-only file",
     [](const fs::path& ris, const fs::path&) {
         // Refusing this takes a check of its own: replacing a file by a rename needs write
         // permission on the folder, not on the file, so the system itself would let it through.
         std::ofstream(ris / "slog.plv") << "mine";
         fs::permissions(ris / "slog.plv", fs::perms::owner_read | fs::perms::group_read);
     },
     "файл только для чтения, и он не заменяется. Если его можно менять, снимите с него защиту "
     "от записи и сохраните снова"},
};

class TRefusedTest : public testing::TestWithParam<TRefusedCase> {};

TEST_P(TRefusedTest, IsNamedAndLeftAsItIs) {
    TTempFolder folder;
    TTempFolder outside;
    const fs::path ris = folder.Path() / "ris";
    fs::create_directory(ris);
    folder.Write("ris/real.plv", "real\r\n");
    // Both possible link targets exist and have contents, so a write that followed a link would
    // show in one of them.
    outside.Write("real.plv", "outside\r\n");
    GetParam().make(ris, outside.Path());
    const fs::path file = ris / "slog.plv";
    // Looks at the entry itself. Plain status would follow a link and describe its target, and a
    // link replaced by a regular file would go unnoticed.
    const fs::file_status before = fs::symlink_status(file);
    // Only a regular file is read, because opening the named pipe would wait for a writer.
    const string contents = fs::is_regular_file(before) ? Read(file) : "";
    string why = GetParam().why;
    if (const std::size_t at = why.find('@'); at != string::npos) {
        // The message gives the link's resolved target, so the folder has to be resolved as well:
        // the temporary folder's own path may lead through a link.
        why.replace(at, 1, fs::canonical(outside.Path()).string());
    }
    EXPECT_EQ(FileErrorOf([&] { SaveSafely(file, "new"); }),
              "не удалось сохранить «" + file.string() + "»: " + why);
    EXPECT_EQ(fs::symlink_status(file).type(), before.type());
    EXPECT_EQ(fs::symlink_status(file).permissions(), before.permissions());
    if (fs::is_regular_file(before)) {
        EXPECT_EQ(Read(file), contents);
    }
    EXPECT_EQ(Read(ris / "real.plv"), "real\r\n");
    EXPECT_EQ(Read(outside.Path() / "real.plv"), "outside\r\n");
    // The two names that were there before, and no temporary file.
    EXPECT_EQ(Names(ris), (TNames{"real.plv", "slog.plv"}));
    EXPECT_TRUE(VersionBytes(folder.Path(), file).empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, TRefusedTest, testing::ValuesIn(kRefusedCases),
                         CaseName<TRefusedCase>);

TEST_F(TSafeSaveTest, AReadOnlyFileIsRefusedAlsoToAnOrdinaryUser) {
    folder.Write("ris/slog.plv", "mine\r\n");
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directories(folder.Path() / "versions");
    // Open to everyone, so that the other user is not stopped by the versions folder before the
    // file's own protection is looked at.
    fs::permissions(folder.Path() / "versions", fs::perms::all);
    const TUnprivilegedRun run =
        RunUnprivileged([&] { return FileErrorOf([&] { SaveSafely(File(), "new\r\n"); }); });
    if (!run.ran) {
        // Where the test cannot switch to an ordinary user, output holds the reason and the test
        // is skipped instead of failing.
        GTEST_SKIP() << run.output;
    }
    EXPECT_EQ(run.output, Cannot() + "файл только для чтения, и он не заменяется. Если его можно "
                                     "менять, снимите с него защиту от записи и сохраните снова");
    EXPECT_EQ(Read(File()), "mine\r\n");
}

TEST_F(TSafeSaveTest, AFolderWithoutWritePermissionStopsTheSaveBeforeAnyWrite) {
    folder.Write("ris/slog.plv", "old\r\n");
    fs::create_directories(folder.Path() / "versions");
    fs::permissions(folder.Path() / "versions", fs::perms::all);
    // Mode 0555: the folder can be listed and entered, but nothing can be created in it.
    fs::permissions(Ris(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    // The file itself is writable by everyone, so the refusal cannot come from the check for
    // read-only files.
    fs::permissions(File(), fs::perms::all);
    const TUnprivilegedRun run =
        RunUnprivileged([&] { return FileErrorOf([&] { SaveSafely(File(), "new\r\n"); }); });
    // Given back before the possible skip, because without write permission on ris its files could
    // not be deleted when the temporary folder is cleared away.
    fs::permissions(Ris(), fs::perms::owner_all);
    if (!run.ran) {
        GTEST_SKIP() << run.output;
    }
    // The message tells that the old file is whole but, unlike the one for a failed write, does
    // not advise freeing disk space.
    EXPECT_EQ(run.output, Cannot() +
                              "рядом с ним не создаётся временный файл: Permission denied. Прежний "
                              "файл цел");
    EXPECT_EQ(Read(File()), "old\r\n");
    EXPECT_EQ(Names(Ris()), TNames{"slog.plv"});
}

} // namespace
