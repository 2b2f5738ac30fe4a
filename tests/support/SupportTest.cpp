// The broken files are what the data folder tests rely on to be what they say: a kind that
// quietly became a plain file would leave every test that uses it passing for nothing.
#include "tests/support/BrokenFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The literal is split because a hex escape takes every hex digit that follows, and would swallow
// the 1. The whole is 10 bytes.
const std::string kGood = "\xB9"
                          "1\r\n2+1=\r\n";

// At most the first kilobyte: an oversized file is not read whole.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(1024, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets the stream's fail state but still counts what it read; a
    // file that does not open gives an empty string.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Whatever stood at the path before, each kind ends up as itself.
class BrokenFileTest : public testing::TestWithParam<TBrokenFile> {};

// Each kind is put over three different entries in turn, and then examined through the file system
// rather than through BreakFile's own word.
TEST_P(BrokenFileTest, ReplacesAFileAFolderOrALink) {
    TTempFolder folder;
    for (const char* before : {"file", "folder", "link"}) {
        SCOPED_TRACE(before);
        const fs::path path = "ris/slog.plv";
        folder.Write(path, kGood);
        if (std::string(before) == "folder") {
            fs::remove(path);
            // The folder gets a file inside, so a removal that handles only empty folders would
            // fail here.
            folder.Write(path / "inside", kGood);
        } else if (std::string(before) == "link") {
            fs::remove(path);
            // A write that followed this link would vanish into the device and leave the link
            // standing.
            fs::create_symlink("/dev/null", path);
        }
        BreakFile(path, GetParam(), kGood);

        struct stat info {};
        // lstat describes the entry itself and stat what a link leads to. The link kinds need
        // both, as a regular file or a device is expected only at the far end.
        const bool present = lstat(path.c_str(), &info) == 0;
        struct stat target {};
        const bool resolves = stat(path.c_str(), &target) == 0;
        switch (GetParam()) {
        case TBrokenFile::Missing:
            EXPECT_FALSE(present);
            break;
        case TBrokenFile::Folder:
            EXPECT_TRUE(fs::is_directory(path));
            EXPECT_TRUE(fs::is_empty(path));
            break;
        case TBrokenFile::Truncated:
            EXPECT_TRUE(S_ISREG(info.st_mode));
            // Half of 10 bytes is 5: the first line with its line end, and the 2 that opens the
            // second.
            EXPECT_EQ(Read(path), kGood.substr(0, kGood.size() / 2));
            break;
        case TBrokenFile::Unreadable:
            EXPECT_TRUE(S_ISREG(info.st_mode));
            // The mask keeps the permission, set-id and sticky bits and drops the file type, which
            // st_mode also holds.
            EXPECT_EQ(info.st_mode & 07777, 0u);
            // The size comes from lstat because an ordinary user could not open the file to
            // compare its bytes.
            EXPECT_EQ(info.st_size, static_cast<off_t>(kGood.size()));
            break;
        case TBrokenFile::ReadError: {
            ASSERT_TRUE(resolves);
            EXPECT_TRUE(S_ISREG(target.st_mode));
            const int fd = open(path.c_str(), O_RDONLY);
            // The open has to succeed, so that the error checked below comes from the read itself.
            ASSERT_GE(fd, 0);
            char byte = 0;
            EXPECT_EQ(read(fd, &byte, 1), -1);
            EXPECT_EQ(errno, EIO);
            close(fd);
            break;
        }
        case TBrokenFile::Fifo:
            // Checked by type alone, since opening a FIFO for reading would block without a
            // writer.
            EXPECT_TRUE(S_ISFIFO(info.st_mode));
            break;
        case TBrokenFile::DeviceLink:
            EXPECT_TRUE(S_ISLNK(info.st_mode));
            ASSERT_TRUE(resolves);
            EXPECT_TRUE(S_ISCHR(target.st_mode));
            break;
        case TBrokenFile::Oversized:
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(static_cast<std::uintmax_t>(info.st_size), kOversizedBytes);
            // st_blocks counts units of 512 bytes, so the limit is 1 MiB on disk for a file of 5
            // GiB.
            EXPECT_LT(info.st_blocks * 512, 1 << 20) << "the hole takes disk space";
            EXPECT_EQ(Read(path).substr(0, kGood.size()), kGood);
            break;
        }
        // Leaves the name free for the next round, whatever kind stood there.
        fs::remove_all(path);
    }
}

// In the order of kBrokenFiles, as the parameter's index picks the name. Test names allow no
// spaces, so the texts of Describe would not do.
const char* const kKindNames[] = {"Missing",   "Folder", "Truncated",  "Unreadable",
                                  "ReadError", "Fifo",   "DeviceLink", "Oversized"};

INSTANTIATE_TEST_SUITE_P(Kinds, BrokenFileTest, testing::ValuesIn(kBrokenFiles),
                         [](const testing::TestParamInfo<TBrokenFile>& info) {
                             return kKindNames[info.index];
                         });

TEST(TempFolderTest, IsTheWorkingFolderWhileItLivesAndGoesAfter) {
    const fs::path before = fs::current_path();
    // Declared outside the block, so that the path can still be checked once the folder object is
    // gone.
    fs::path made;
    {
        TTempFolder folder;
        made = folder.Path();
        EXPECT_EQ(fs::current_path(), made);
        // Without execute permission for others, a process running as another user could not reach
        // the files inside.
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::others_exec, fs::perms::others_exec);
        folder.Write("ris/sub/a.plv", "one");
        EXPECT_EQ(Read("ris/sub/a.plv"), "one");
        // The path is a folder with a file in it at this point, so Write has to clear the whole
        // tree first.
        folder.Write("ris/sub", "a file where a folder stood");
        EXPECT_EQ(Read("ris/sub"), "a file where a folder stood");
    }
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_FALSE(fs::exists(made));
}

// A reader that holds the old file open keeps reading it, as after an editor's save.
TEST(TempFolderTest, WritePutsANewFileInPlace) {
    TTempFolder folder;
    folder.Write("task.plv", "old");
    std::ifstream held("task.plv", std::ios::binary);
    folder.Write("task.plv", "new text");
    // The held stream has read nothing before this line. Had Write emptied and refilled the same
    // file, the new text would appear here.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(held), {}), "old");
    EXPECT_EQ(Read("task.plv"), "new text");
}

} // namespace
