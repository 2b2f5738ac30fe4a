/*
 * Puts different kinds of things at a path, from a regular file to a FIFO or a dangling link, and
 * checks how the file unit opens, names and reads them. The table cases do their opening in a
 * child process with a time limit and bring the findings back as one string. The remaining tests
 * check where links lead and when a file's stamp changes.
 */
#include "file/FileKind.h"
#include "CaseName.h"
#include "FileTestHelpers.h"
#include "file/LinkTarget.h"
#include "file/RegularFile.h"
#include "file/WholeFile.h"
#include "tests/support/Child.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace NFileTest;

// Returns void because ASSERT_EQ can only be used in such a function. The socket's entry in the
// folder outlives the closed descriptor, and that entry is what the case looks at.
void MakeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds, so the zeroed last byte ends the path.
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

struct TKindCase {
    const char* name;
    // Creates the thing at path; outside is a second temporary folder for targets beyond the
    // first. Lambdas fit here only as long as they capture nothing.
    void (*make)(const fs::path& path, const fs::path& outside);
    bool opens;
    const char* word;      // KindWord of what it finds, "" for a regular file or nothing
    const char* readWhole; // what ReadWholeFile says, "" when it reads
    // Whether the path is a link whose target lies outside the folder. This is true for the
    // device, which is reached by a link to /dev/null, and false for the dangling link, whose
    // missing target would be inside.
    bool leadsOut;
};

const TKindCase kKindCases[] = {
    {"regular", [](const fs::path& p, const fs::path&) { std::ofstream(p) << "1+1=\r\n"; }, true,
     "", "", false},
    {"folder", [](const fs::path& p, const fs::path&) { fs::create_directory(p); }, false, "папка",
     "это не обычный файл, а папка", false},
    {"FIFO", [](const fs::path& p, const fs::path&) { ::mkfifo(p.c_str(), 0644); }, false, "канал",
     "это не обычный файл, а канал", false},
    {"device", [](const fs::path& p, const fs::path&) { fs::create_symlink("/dev/null", p); },
     false, "устройство", "это не обычный файл, а устройство", true},
    {"socket", [](const fs::path& p, const fs::path&) { MakeSocket(p); }, false, "сокет",
     "это не обычный файл, а сокет", false},
    {"dangling link",
     [](const fs::path& p, const fs::path&) { fs::create_symlink("nowhere.plv", p); }, false, "",
     "No such file or directory", false},
    {"link out of the folder",
     [](const fs::path& p, const fs::path& outside) {
         std::ofstream(outside / "real.plv") << "1+1=";
         fs::create_symlink(outside / "real.plv", p);
     },
     true, "", "", true},
};

class TKindTest : public testing::TestWithParam<TKindCase> {};

// In a child with an alarm: an open that blocks on the FIFO fails the case instead of the run.
TEST_P(TKindTest, IsSeenWithoutBlockingAndNamed) {
    const TKindCase& c = GetParam();
    TTempFolder folder;
    TTempFolder outside;
    const fs::path path = folder.Path() / "slog.plv";
    c.make(path, outside.Path());
    const TChildEnd end = RunInChild(
        [&]() -> std::string {
            // The three findings are joined by "|": a FIFO gives "closed|канал|это не обычный
            // файл, а канал", a regular file "open||no error".
            const TRegularFile file(path.string());
            std::string seen = file.IsOpen() ? "open" : "closed";
            seen += "|" + KindWord(file.Found());
            seen += "|" + FileErrorOf([&] { ReadWholeFile(path.string(), 1024); });
            return seen;
        },
        5);
    // A child ended by the alarm's signal has not exited normally, so a blocking open is caught
    // here.
    ASSERT_TRUE(WIFEXITED(end.status)) << "blocked or crashed";
    EXPECT_EQ(end.output, std::string(c.opens ? "open" : "closed") + "|" + c.word + "|" +
                              (*c.readWhole ? c.readWhole : "no error"));
    EXPECT_EQ(LinkOutOf(path, folder.Path()).has_value(), c.leadsOut);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TKindTest, testing::ValuesIn(kKindCases), CaseName<TKindCase>);

TEST(LinkOutOfTest, NamesWhereTheLinkLeads) {
    TTempFolder folder;
    TTempFolder outside;
    fs::create_directory(folder.Path() / "ris");
    fs::create_symlink(outside.Path() / "x.plv", folder.Path() / "ris/out.plv");
    fs::create_symlink("../inside.plv", folder.Path() / "ris/in.plv");
    // Relative targets start from the link's own folder: from ris, one ".." stays in the lessons
    // folder and two lead out of it.
    fs::create_symlink("../../x.plv", folder.Path() / "ris/up.plv");
    EXPECT_EQ(LinkOutOf(folder.Path() / "ris/out.plv", folder.Path()),
              fs::weakly_canonical(outside.Path() / "x.plv"));
    EXPECT_EQ(LinkOutOf(folder.Path() / "ris/in.plv", folder.Path()), std::nullopt);
    EXPECT_EQ(LinkOutOf(folder.Path() / "ris/up.plv", folder.Path()),
              fs::weakly_canonical(folder.Path().parent_path() / "x.plv"));
    EXPECT_EQ(LinkOutOf(folder.Path() / "ris", folder.Path()), std::nullopt) << "no link";
}

TEST(FileStampTest, ChangesWithTheFile) {
    TTempFolder folder;
    folder.Write("a.plv", "1");
    TFileStamp first;
    ASSERT_TRUE(StampOf("a.plv", first));
    EXPECT_EQ(TRegularFile("a.plv").Stamp(), first);
    // The same name, contents and size as before, so the stamp has to tell the files apart by
    // something else.
    folder.Write("a.plv", "1");
    TFileStamp second;
    ASSERT_TRUE(StampOf("a.plv", second));
    EXPECT_FALSE(second == first) << "a file written anew is another file";
    TFileStamp none;
    EXPECT_FALSE(StampOf("missing.plv", none));
}

} // namespace
