#include "tools/check/FolderFix.h"
#include "file/Versions.h"
#include "tests/support/BrokenFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// UTF-8, with blanks the program does not skip.
const std::string kFixable = "№1\r\n1 + 1 =\r\n";
const std::string kFixed = "\xB9"
                           "1\r\n1+ 1=\r\n";
const std::string kConverted = "ris/slog.plv: исправлено: файл был сохранён не в той кодировке, "
                               "которую читает программа (в UTF-8): пересохранён в её кодировке";
const std::string kSaved =
    "ris/slog.plv: сохранён исправленным, прежний файл — в versions/ris/slog.plv/";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of each version kept of the task file, newest first.
std::vector<std::string> Versions(const fs::path& lessons, const std::string& taskFile) {
    std::vector<std::string> bytes;
    for (const TVersion& version : TVersions(lessons).List(lessons / taskFile)) {
        bytes.push_back(TVersions::Read(version));
    }
    return bytes;
}

std::string Printed(const std::vector<TFileFix>& files) {
    std::ostringstream out;
    PrintFolderFix(out, files, "");
    return out.str();
}

struct TBrokenCase {
    TBrokenFile kind;
    std::string printed;
};

// A task file that is no task file is passed over at once, without waiting on it, reading it
// without end or writing anything beside it; the check then names it.
TEST(FolderFixTest, PassesOverWhatIsNoTaskFile) {
    const TBrokenCase cases[] = {
        {TBrokenFile::Missing, ""},
        {TBrokenFile::Folder, ""},
        {TBrokenFile::ReadError, ""},
        {TBrokenFile::Fifo, ""},
        {TBrokenFile::DeviceLink, ""},
        {TBrokenFile::Oversized, "ris/slog.plv: не исправлено: файл больше 1 МБ: это не файл "
                                 "заданий, и он не исправлялся\n"},
        // Half of the file is still a task file that the fix mends.
        {TBrokenFile::Truncated, kConverted + "\n" + kSaved + "\n"},
    };
    for (const TBrokenCase& c : cases) {
        TTempFolder folder;
        folder.Write("ris/vuch.plv", "\xB9"
                                     "1\r\n1-1=\r\n");
        BreakFile(folder.Path() / "ris/slog.plv", c.kind, kFixable);
        EXPECT_EQ(Printed(FixFolder(folder.Path())), c.printed) << Describe(c.kind);
        EXPECT_EQ(Versions(folder.Path(), "ris/slog.plv").size(),
                  c.kind == TBrokenFile::Truncated ? 1U : 0U)
            << Describe(c.kind);
        EXPECT_TRUE(Versions(folder.Path(), "ris/vuch.plv").empty()) << "a clean file is not saved";
    }
}

TEST(FolderFixTest, SavesTheFixedFileAndSaysSo) {
    TTempFolder folder;
    folder.Write("ris/slog.plv", kFixable);
    const std::vector<TFileFix> files = FixFolder(folder.Path());
    EXPECT_EQ(Printed(files), kConverted + "\n" +
                                  "ris/slog.plv:2: исправлено: перед знаком «+» убрано лишнее: "
                                  "пробел\n"
                                  "ris/slog.plv:2: исправлено: перед «=» убрано лишнее: пробел\n" +
                                  kSaved + "\n");
    EXPECT_EQ(Read(folder.Path() / "ris/slog.plv"), kFixed);
    EXPECT_EQ(Versions(folder.Path(), "ris/slog.plv"), std::vector<std::string>{kFixable});
    EXPECT_EQ(TVersions(folder.Path()).List(folder.Path() / "ris/slog.plv")[0].reason,
              TVersionReason::Fix);
}

// A file the teacher made read-only is not replaced, and the report says why.
TEST(FolderFixTest, LeavesAReadOnlyFileAsItIs) {
    TTempFolder folder;
    folder.Write("ris/slog.plv", kFixable);
    fs::permissions(folder.Path() / "ris/slog.plv", fs::perms::owner_read | fs::perms::group_read);
    const std::vector<TFileFix> files = FixFolder(folder.Path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(files[0].saved);
    EXPECT_NE(files[0].error.find("файл только для чтения, и он не заменяется"), std::string::npos)
        << files[0].error;
    EXPECT_EQ(Read(folder.Path() / "ris/slog.plv"), kFixable);
    EXPECT_TRUE(Versions(folder.Path(), "ris/slog.plv").empty());
}

// A task file that is a link is read through, but not replaced: the file it points at may be
// anywhere, and replacing the link would cut it off.
TEST(FolderFixTest, SaysWhatCouldNotBeSaved) {
    TTempFolder folder;
    folder.Write("shared.plv", kFixable);
    fs::create_directory(folder.Path() / "ris");
    fs::create_symlink("../shared.plv", folder.Path() / "ris/slog.plv");
    const std::vector<TFileFix> files = FixFolder(folder.Path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(files[0].saved);
    const std::string unsaved = "не удалось сохранить «" +
                                (folder.Path() / "ris/slog.plv").string() +
                                "»: это ссылка на другой файл, а заменяется только обычный файл";
    EXPECT_EQ(files[0].error, unsaved);
    EXPECT_EQ(Printed(files).substr(0, Printed(files).find('\n')),
              "ris/slog.plv: не сохранено: файл был сохранён не в той кодировке, которую читает "
              "программа (в UTF-8): пересохранён в её кодировке");
    EXPECT_TRUE(
        Printed(files).ends_with("ris/slog.plv: исправления не сохранены: " + unsaved + "\n"));
    EXPECT_EQ(Read(folder.Path() / "shared.plv"), kFixable);
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "ris/slog.plv"));
}

} // namespace
