// What Load takes of a file named like a picture: only a regular file, never blocking in open,
// never reading more than a picture's bytes, and not reading a file again that has not changed.
#include "picture/PictureFile.h"
#include "picture/JpegCache.h"
#include "picture/Picture.h"
#include "tests/picture/LoadError.h"
#include "tests/support/BrokenFile.h"
#include "tests/support/Child.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpegs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kFixtures = TIKVARA_PICTURE_FIXTURES;

// LoadError in a child process that an alarm ends: a load that blocks fails the test instead of
// holding it.
std::string LoadErrorWithin(const std::string& path, unsigned seconds) {
    const TChildEnd end = RunInChild([&] { return LoadError(path); }, seconds);
    if (WIFSIGNALED(end.status)) {
        return WTERMSIG(end.status) == SIGALRM ? "(hung)" : "(killed)";
    }
    return end.output;
}

std::string CannotOpen(const std::filesystem::path& path, const std::string& reason) {
    return "Cannot open file \"" + path.string() + "\". " + reason;
}

void SetModified(const std::filesystem::path& path, std::timespec when) {
    const std::timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << std::strerror(errno);
}

std::timespec Modified(const std::filesystem::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mtim;
}

class PictureFile : public ::testing::Test {
protected:
    std::filesystem::path At(const std::string& name) const { return folder.Path() / name; }
    TTempFolder folder;
};

TEST_F(PictureFile, RefusesWhatIsNoRegularFileWithoutBlocking) {
    const std::vector<std::uint8_t> baseline = BytesOf(kFixtures + "/baseline.jpg");
    const std::string good(baseline.begin(), baseline.end());
    struct TCase {
        TBrokenFile kind;
        std::string reason;
    };
    const TCase cases[] = {
        {TBrokenFile::Missing, std::strerror(ENOENT)},
        {TBrokenFile::Folder, std::strerror(EISDIR)},
        {TBrokenFile::Fifo, "Not a regular file"},
        {TBrokenFile::DeviceLink, "Not a regular file"},
        {TBrokenFile::ReadError, std::strerror(EIO)},
        {TBrokenFile::Oversized, std::strerror(EFBIG)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Describe(c.kind));
        BreakFile(At("1.jpg"), c.kind, good);
        EXPECT_EQ(LoadErrorWithin(At("1.jpg"), 10), CannotOpen(At("1.jpg"), c.reason));
    }
}

// A sparse file takes no room on disk, so these cost nothing to make; read, the first would take
// the machine's memory.
TEST_F(PictureFile, RefusesAFileLongerThanAnyPictureUnread) {
    std::vector<std::uint8_t> atTheLimit = BytesOf(kFixtures + "/baseline.jpg");
    atTheLimit.resize(static_cast<std::size_t>(TPictureFile::kMostBytes));
    WriteBytes(At("1.jpg"), atTheLimit);
    struct TCase {
        const char* name;
        std::int64_t size;
    };
    const TCase cases[] = {
        {"64 GiB", std::int64_t{64} << 30},
        {"one byte over the limit", TPictureFile::kMostBytes + 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = At("2.jpg");
        WriteBytes(path, {});
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(c.size));
        EXPECT_EQ(LoadErrorWithin(path, 10), CannotOpen(path, std::strerror(EFBIG)));
    }
    // A file that says it is empty and goes on for 256 GiB: it is read up to the limit only.
    std::filesystem::create_symlink("/proc/self/pagemap", At("3.jpg"));
    EXPECT_EQ(LoadErrorWithin(At("3.jpg"), 10), CannotOpen(At("3.jpg"), std::strerror(EFBIG)));
    // Trailing bytes after the end marker are no concern of the decoder's.
    EXPECT_EQ(TPicture::Load(At("1.jpg")).Width(), 37);
}

TEST_F(PictureFile, ReadsAFileAgainOnlyWhenItHasChanged) {
    const std::filesystem::path path = At("1.jpg");
    const std::vector<std::uint8_t> baseline = BytesOf(kFixtures + "/baseline.jpg");
    WriteBytes(path, baseline);
    EXPECT_EQ(TPicture::Load(path).Width(), 37);
    const std::timespec read = Modified(path);

    // Other bytes of the same length, with the time of the file as it was read: taken for the
    // same file, so the picture read before stays.
    WriteBytes(path, WithSize(baseline, 36, 23));
    SetModified(path, read);
    EXPECT_EQ(TPicture::Load(path).Width(), 37);

    SetModified(path, {read.tv_sec + 1, read.tv_nsec});
    EXPECT_EQ(TPicture::Load(path).Width(), 36);
    WriteBytes(path, BytesOf(kFixtures + "/text.jpg"));
    EXPECT_EQ(LoadError(path), "JPEG error #53");
    WriteBytes(path, BytesOf(kFixtures + "/gray.jpg"));
    EXPECT_EQ(TPicture::Load(path).Width(), 255);
}

// The placeholder is loaded at every Ok press between the question pictures.
TEST_F(PictureFile, AFileLoadedEveryOtherTimeIsReadAndDecodedOnce) {
    WriteBytes(At("icon.jpg"), BytesOf(kFixtures + "/baseline.jpg"));
    const long before = TPicture::DecodeCount();
    for (int question = 1; question <= 3; ++question) {
        for (int cell = 0; cell < 24; ++cell) {
            TPicture::Load(At("icon.jpg")).Part({0, 0, 41, 41});
        }
        const std::string picture = std::to_string(question) + ".jpg";
        WriteBytes(At(picture), BytesOf(kFixtures + "/progressive.jpg"));
        TPicture::Load(At(picture)).Part({0, 0, 41, 41});
    }
    EXPECT_EQ(TPicture::DecodeCount(), before + 4);
}

// What the cells showed of a file is kept, not the file's bytes: shown again after many other
// files, a file unchanged is neither read nor decoded, and a part not shown before is decoded
// from the file as it is then.
TEST_F(PictureFile, KeepsWhatWasShownOfAFileNotItsBytes) {
    const std::vector<std::uint8_t> baseline = BytesOf(kFixtures + "/baseline.jpg");
    WriteBytes(At("shown.jpg"), baseline);
    const auto shown = TPicture::Load(At("shown.jpg")).Part({0, 0, 41, 41});
    const std::timespec read = Modified(At("shown.jpg"));
    for (int file = 0; file < 20; ++file) {
        WriteBytes(At(std::to_string(file) + ".jpg"), baseline);
        TPicture::Load(At(std::to_string(file) + ".jpg")).Part({0, 0, 41, 41});
    }
    // Grey bytes of the same length under the same stamp: only a read would see them.
    std::vector<std::uint8_t> grey = BytesOf(kFixtures + "/gray.jpg");
    grey.resize(baseline.size());
    WriteBytes(At("shown.jpg"), grey);
    SetModified(At("shown.jpg"), read);
    const long before = TPicture::DecodeCount();
    EXPECT_EQ(TPicture::Load(At("shown.jpg")).Part({0, 0, 41, 41}), shown);
    EXPECT_EQ(TPicture::DecodeCount(), before);
    const auto other = TPicture::Load(At("shown.jpg")).Part({1, 1, 30, 20});
    EXPECT_EQ(TPicture::DecodeCount(), before + 1);
    EXPECT_EQ(other->format, TImage::TFormat::Indexed8) << "decoded from the bytes there now";
}

// A picture of one scan is decoded from its file a block at a time: the parts that the cells show
// of it cost the process far less memory than the file is long.
TEST_F(PictureFile, ReadsALargePictureInBlocksNotWhole) {
    const std::vector<std::uint8_t> bytes = NoisyJpeg({"large", 4096, 4096});
    ASSERT_GT(bytes.size(), 6u << 20);
    WriteBytes(At("large.jpg"), bytes);
    const TChildEnd end = RunInChild([&] {
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        const TPicture picture = TPicture::Load(At("large.jpg"));
        picture.Part({0, 0, 41, 41});
        picture.Part({2027, 2027, 41, 41});
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        return std::to_string(after.ru_maxrss - before.ru_maxrss);
    });
    ASSERT_FALSE(end.output.empty());
    EXPECT_LT(std::stol(end.output), static_cast<long>(bytes.size() / 1024 / 2))
        << "KiB of peak growth, against a file of " << bytes.size() / 1024 << " KiB";
}

TEST_F(PictureFile, KeepsTheLastFewFilesOnly) {
    const std::vector<std::uint8_t> baseline = BytesOf(kFixtures + "/baseline.jpg");
    for (std::size_t file = 0; file <= TJpegCache::kMostFiles; ++file) {
        WriteBytes(At(std::to_string(file) + ".jpg"), baseline);
        TPicture::Load(At(std::to_string(file) + ".jpg")).Part({0, 0, 41, 41});
        EXPECT_LE(TJpegCache::Instance().Size(), TJpegCache::kMostFiles);
    }
    const long before = TPicture::DecodeCount();
    TPicture::Load(At("0.jpg")).Part({0, 0, 41, 41});
    EXPECT_EQ(TPicture::DecodeCount(), before + 1) << "the oldest file is read again";
}

// Large parts count against the bytes that the cache keeps, the newest file's always kept; a part
// asked for through a picture of a file that the cache has let go of neither brings the file back
// nor pushes a newer one out.
TEST_F(PictureFile, KeepsPartsWithinTheirBytes) {
    const std::vector<std::uint8_t> big = NoisyJpeg({"big", 1200, 1200});
    for (const char* name : {"first.jpg", "second.jpg", "third.jpg"}) {
        WriteBytes(At(name), big);
    }
    const TPictureRect whole{0, 0, 1200, 1200};
    ASSERT_GT(2 * static_cast<std::size_t>(whole.width * 3 * whole.height),
              TJpegCache::kMostPartBytes);
    const TPicture first = TPicture::Load(At("first.jpg"));
    first.Part(whole);
    TPicture::Load(At("second.jpg")).Part(whole);
    first.Part({0, 0, 1199, 1199});
    TPicture::Load(At("third.jpg")).Part({0, 0, 41, 41});
    const long before = TPicture::DecodeCount();
    TPicture::Load(At("second.jpg")).Part(whole);
    EXPECT_EQ(TPicture::DecodeCount(), before) << "the second file's part is kept";
    TPicture::Load(At("first.jpg")).Part(whole);
    EXPECT_EQ(TPicture::DecodeCount(), before + 1) << "the first file was let go of";
}

} // namespace
