/*
 * Exercises saving on real files in a temporary folder: SaveSafely with raw bytes, then
 * TaskFileBytes and SaveTaskFile, which turn UTF-8 text into CP1251 with CR LF line ends. The
 * saving tests compare the contents afterwards, and nearly all also compare the set of names in
 * the folder, so that a leftover temporary file or an unwanted backup shows too. Failures are
 * brought on by a callback passed to SaveSafely, by a folder or link in the way, by a missing
 * permission, or by characters that CP1251 lacks.
 */
#include "tools/check/SafeSave.h"
#include "CaseName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"
#include "tools/check/TaskFileSave.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using TNames = std::set<std::string>;

std::string Read(const fs::path& path) {
    // Binary mode and stream buffer iterators keep every byte, line ends and blanks included, so
    // the comparisons are of exact bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every name in the folder, hidden temporary files included.
TNames Names(const fs::path& folder) {
    // A directory is listed in no fixed order; the set makes the comparison independent of it.
    TNames names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Catches only TSaveError, so an exception of another type still fails the test. A save that
// unexpectedly succeeds shows up as the text "no error".
template <class TAction> std::string SaveErrorOf(TAction&& action) {
    try {
        action();
    } catch (const TSaveError& error) {
        return error.what();
    }
    return "no error";
}

class TSafeSaveTest : public testing::Test {
protected:
    fs::path Ris() const { return folder.Path() / "ris"; }
    fs::path File() const { return Ris() / "slog.plv"; }

    TTempFolder folder;
};

TEST_F(TSafeSaveTest, WritesANewFileExactlyWithoutABackup) {
    // No file is written beforehand here, so the folder has to be made by hand.
    fs::create_directory(Ris());
    const std::string bytes("\xB9"
                            "1\r\n1+1=\r\n\x00\x98\xFF",
                            12);
    SaveSafely(File(), bytes);
    EXPECT_EQ(Read(File()), bytes);
    EXPECT_EQ(Names(Ris()), TNames{"slog.plv"});
}

TEST_F(TSafeSaveTest, KeepsThePreviousVersionAsTheOneBackup) {
    folder.Write("ris/slog.plv", "first\r\n");
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SaveSafely(File(), "second\r\n");
    EXPECT_EQ(Read(File()), "second\r\n");
    EXPECT_EQ(Read(BackupPath(File())), "first\r\n");
    // The second save moves the backup on by one version: "second" replaces "first", which is then
    // gone.
    SaveSafely(File(), "third\r\n");
    EXPECT_EQ(Read(File()), "third\r\n");
    EXPECT_EQ(Read(BackupPath(File())), "second\r\n");
    // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(Names(Ris()), (TNames{"slog.plv", "slog.plv.bak"}));
    // The teacher's own permissions stay, on the file and on its backup.
    for (const fs::path& path : {File(), BackupPath(File())}) {
        EXPECT_EQ(fs::status(path).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << path;
    }
}

// What stops a save after the temporary files are written and before the rename.
TEST_F(TSafeSaveTest, AFailureBeforeTheRenameLeavesEverythingAsItWas) {
    folder.Write("ris/slog.plv", "old\r\n");
    folder.Write("ris/slog.plv.bak", "older\r\n");
    bool written = false;
    EXPECT_THROW(SaveSafely(File(), "new\r\n",
                            [&] {
                                // Four names are the file, its old backup and two temporary files.
                                // The exception must then pass through SaveSafely, which has to
                                // remove both temporary files on the way.
                                written = Names(Ris()).size() == 4;
                                throw std::runtime_error("the disk is gone");
                            }),
                 std::runtime_error);
    EXPECT_TRUE(written) << "the seam runs with the new file and the backup's copy written";
    EXPECT_EQ(Read(File()), "old\r\n");
    EXPECT_EQ(Read(BackupPath(File())), "older\r\n");
    EXPECT_EQ(Names(Ris()), (TNames{"slog.plv", "slog.plv.bak"}));
}

// A process killed between the temporary file and the rename cannot tidy up, but the file it was
// saving is still the old one, whole.
TEST_F(TSafeSaveTest, AKilledSaveLeavesTheOldFileWhole) {
    folder.Write("ris/slog.plv", "old\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit runs no destructors, so the child tidies up nothing, as if killed. Status 0 says
        // the callback was reached; status 1 would mean that SaveSafely returned without calling
        // it.
        SaveSafely(File(), "new\r\n", [] { ::_exit(0); });
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the seam was not reached";
    EXPECT_EQ(Read(File()), "old\r\n");
    // The backup is not in place yet either. The folder's names are not compared, because a
    // temporary file may be left behind.
    EXPECT_FALSE(fs::exists(BackupPath(File())));
}

TEST_F(TSafeSaveTest, ABackupThatCannotBeReplacedStopsTheSave) {
    folder.Write("ris/slog.plv", "old\r\n");
    // Writing a file inside makes slog.plv.bak a folder, over which a file cannot be renamed.
    folder.Write("ris/slog.plv.bak/keep", "a folder in the backup's place");
    const std::string message = SaveErrorOf([&] { SaveSafely(File(), "new\r\n"); });
    EXPECT_EQ(message, "не удалось сохранить «" + File().string() +
                           "»: прежний файл не сохраняется как «" + BackupPath(File()).string() +
                           "»: Is a directory");
    EXPECT_EQ(Read(File()), "old\r\n");
    EXPECT_EQ(Read(BackupPath(File()) / "keep"), "a folder in the backup's place");
    EXPECT_EQ(Names(Ris()), (TNames{"slog.plv", "slog.plv.bak"}));
}

TEST_F(TSafeSaveTest, RefusesALinkAndAFolder) {
    folder.Write("ris/real.plv", "real\r\n");
    fs::create_symlink("real.plv", File());
    fs::create_directory(Ris() / "umnog.plv");
    EXPECT_EQ(SaveErrorOf([&] { SaveSafely(File(), "new"); }),
              "не удалось сохранить «" + File().string() +
                  "»: это ссылка на другой файл, а заменяется только обычный файл");
    EXPECT_EQ(SaveErrorOf([&] { SaveSafely(Ris() / "umnog.plv", "new"); }),
              "не удалось сохранить «" + (Ris() / "umnog.plv").string() + "»: это не обычный файл");
    // The link's target is unchanged, so the refused save did not write through the link.
    EXPECT_EQ(Read(Ris() / "real.plv"), "real\r\n");
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(Names(Ris()), (TNames{"real.plv", "slog.plv", "umnog.plv"}));
}

TEST_F(TSafeSaveTest, AFolderWithoutWritePermissionStopsTheSaveBeforeAnyWrite) {
    folder.Write("ris/slog.plv", "old\r\n");
    // Read and execute without write: the folder can still be listed and its files opened, but no
    // name can be created in it.
    fs::permissions(Ris(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    // Root is not held back by permission bits, so the save has to run without privileges; its
    // message comes back as the run's output.
    const TUnprivilegedRun run =
        RunUnprivileged([&] { return SaveErrorOf([&] { SaveSafely(File(), "new\r\n"); }); });
    // Restored before the skip and the checks, so that the folder is writable again whichever way
    // the test ends.
    fs::permissions(Ris(), fs::perms::owner_all);
    if (!run.ran) {
        GTEST_SKIP() << run.output;
    }
    EXPECT_EQ(run.output, "не удалось сохранить «" + File().string() +
                              "»: рядом с ним не создаётся временный файл: Permission denied");
    EXPECT_EQ(Read(File()), "old\r\n");
    EXPECT_EQ(Names(Ris()), TNames{"slog.plv"});
}

struct TBytesCase {
    const char* name;
    std::string text;
    std::string bytes;
};

const TBytesCase kBytesCases[] = {
    {"LF ends", "№1\n1+1=\n",
     "\xB9"
     "1\r\n1+1=\r\n"},
    {"CR LF ends", "№1\r\n1+1=",
     "\xB9"
     "1\r\n1+1="},
    {"CR ends", "a\rb\r", "a\r\nb\r\n"},
    {"empty lines", "\n\n", "\r\n\r\n"},
    {"characters CP1251 holds", "Сложение – ё № \u00A0",
     "\xD1\xEB\xEE\xE6\xE5\xED\xE8\xE5 \x96 \xB8 \xB9 \xA0"},
    {"U+0098, as the engine reads the byte 0x98", "\u0098", "\x98"},
};

class TTaskFileBytesTest : public testing::TestWithParam<TBytesCase> {};

TEST_P(TTaskFileBytesTest, IsCp1251WithCrLf) {
    // Line ends are converted but none is added: "1+1=" at the end of the text stays without one.
    EXPECT_EQ(TaskFileBytes(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TTaskFileBytesTest, testing::ValuesIn(kBytesCases),
                         CaseName<TBytesCase>);

TEST_F(TSafeSaveTest, TextThatCp1251CannotHoldIsNotSaved) {
    folder.Write("ris/umnog.plv", "old\r\n");
    const std::string text = "№1\r\n\r\n3×4=\n5∗2 🙂";
    try {
        SaveTaskFile(Ris() / "umnog.plv", text);
        // Reached only when nothing was thrown; without it a successful save would pass unnoticed.
        ADD_FAILURE() << "saved";
    } catch (const TUnencodableText& error) {
        EXPECT_STREQ(error.what(), "файл не сохранён: в строке 3 символа «×» (U+00D7) нет в "
                                   "CP1251: напишите вместо него «*» (всего таких знаков в "
                                   "тексте: 3)");
        std::vector<std::string> where;
        // Offsets and sizes are in bytes of the UTF-8 text: "×" starts at byte 9 and takes two,
        // "∗" takes three and the emoji four.
        for (const TUnencodable& character : error.Characters()) {
            where.push_back(text.substr(character.offset, character.character.size()));
            EXPECT_EQ(where.back(), character.character);
        }
        EXPECT_EQ(where, (std::vector<std::string>{"×", "∗", "🙂"}));
    }
    EXPECT_EQ(Read(Ris() / "umnog.plv"), "old\r\n");
    // No backup appears, so the text is refused before the old file is touched.
    EXPECT_EQ(Names(Ris()), TNames{"umnog.plv"});
}

TEST_F(TSafeSaveTest, SavesTheEditorsTextWithItsBackup) {
    // The old file has bare LF ends; the backup must keep them as they are, while the new file
    // gets CR LF.
    folder.Write("ris/umnog.plv", "\xB9"
                                  "1\n2*2=\n");
    SaveTaskFile(Ris() / "umnog.plv", "№1\n2*2=\n3*3=\n");
    EXPECT_EQ(Read(Ris() / "umnog.plv"), "\xB9"
                                         "1\r\n2*2=\r\n3*3=\r\n");
    EXPECT_EQ(Read(Ris() / "umnog.plv.bak"), "\xB9"
                                             "1\n2*2=\n");
}

} // namespace
