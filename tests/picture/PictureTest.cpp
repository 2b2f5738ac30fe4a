#include "picture/Picture.h"
#include "picture/JpegCache.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kFixtures = TIKVARA_PICTURE_FIXTURES;

std::string Fixture(const std::string& name) { return kFixtures + "/" + name; }

std::vector<std::uint8_t> BytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string LoadError(const std::string& path) {
    try {
        TPicture::Load(path);
    } catch (const TPictureError& error) {
        return error.what();
    }
    return "(loaded)";
}

struct TRgb {
    int r, g, b;
};

TRgb PixelAt(const TImage& image, int x, int y) {
    const std::uint8_t* row =
        image.pixels.data() + static_cast<std::size_t>(y) * image.bytesPerLine;
    if (image.format == TImage::TFormat::Indexed8) {
        const std::uint32_t colour = image.palette.at(row[x]);
        return {int(colour >> 16 & 0xff), int(colour >> 8 & 0xff), int(colour & 0xff)};
    }
    return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
}

struct TErrorCase {
    const char* name;
    std::string path;
    std::string message;
};

TEST(PictureLoad, ReportsFilesItCannotTake) {
    const std::string cwd = std::filesystem::current_path().string();
    const TErrorCase cases[] = {
        {"empty file", Fixture("empty.jpg"), "JPEG error #42"},
        {"text file", Fixture("text.jpg"), "JPEG error #53"},
        {"cut in its header", Fixture("cut-header.jpg"), "JPEG error #51"},
        {"missing file", Fixture("missing.jpg"),
         "Cannot open file \"" + Fixture("missing.jpg") + "\". " + std::strerror(ENOENT)},
        {"folder", kFixtures, "Cannot open file \"" + kFixtures + "\". " + std::strerror(EISDIR)},
        {"relative path", "no-such-folder/../missing.jpg",
         "Cannot open file \"" + cwd + "/missing.jpg\". " + std::strerror(ENOENT)},
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadError(c.path), c.message);
    }
}

// A file is read in blocks until a read finds its end: the frame header of this one lies past
// the first block, behind two comment segments of 40,000 bytes each.
TEST(PictureLoad, ReadsAFileLongerThanOneBlockWhole) {
    std::vector<std::uint8_t> bytes = BytesOf(Fixture("baseline.jpg"));
    std::vector<std::uint8_t> comments;
    for (int segment = 0; segment < 2; ++segment) {
        const std::size_t length = 40000;
        comments.insert(comments.end(),
                        {0xFF, 0xFE, std::uint8_t(length >> 8), std::uint8_t(length & 0xFF)});
        comments.insert(comments.end(), length - 2, std::uint8_t('x'));
    }
    bytes.insert(bytes.begin() + 2, comments.begin(), comments.end());
    ASSERT_GT(bytes.size(), 65536u);
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tikvara-long-" + std::to_string(getpid()) + ".jpg");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    const TPicture picture = TPicture::Load(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(picture.Width(), 37);
    EXPECT_EQ(picture.Height(), 23);
    const TRgb corner = PixelAt(*picture.Image(), 4, 4);
    EXPECT_GT(corner.r, 200);
    EXPECT_LT(corner.g, 60);
}

// Some network file systems give less than asked for in the middle of a file, as a pipe does
// while its writer has not written everything: a part that does not end like a picture is not
// taken for the whole file.
TEST(PictureLoad, ReadsOnAfterAShortReadThatDoesNotEndThePicture) {
    const std::vector<std::uint8_t> bytes = BytesOf(Fixture("baseline.jpg"));
    ASSERT_GT(bytes.size(), 100u);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tikvara-pipe-" + std::to_string(getpid()));
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    std::thread writer([&] {
        // A reader that stopped early must not end the test with SIGPIPE.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const int out = ::open(path.c_str(), O_WRONLY);
        (void)!::write(out, bytes.data(), 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        (void)!::write(out, bytes.data() + 100, bytes.size() - 100);
        ::close(out);
    });
    std::optional<TPicture> picture;
    EXPECT_NO_THROW(picture = TPicture::Load(path.string()));
    writer.join();
    std::filesystem::remove(path);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width(), 37);
    EXPECT_EQ(picture->Height(), 23);
}

TEST(PictureLoad, BuiltInBytesAreCheckedLikeFiles) {
    EXPECT_THROW(TPicture::FromBytes({}), TPictureError);
    const TPicture picture = TPicture::FromBytes(BytesOf(Fixture("baseline.jpg")));
    EXPECT_EQ(picture.Width(), 37);
    EXPECT_EQ(picture.Height(), 23);
}

struct TSample {
    int x, y;
    TRgb colour;
};

struct TDecodeCase {
    const char* name;
    const char* file;
    int width, height;
    TImage::TFormat format;
    int bytesPerLine;
    std::vector<TSample> samples;
};

const TRgb kRed{220, 40, 40}, kGreen{40, 180, 60}, kBlue{40, 60, 200}, kYellow{240, 220, 40};
const TRgb kMidGrey{128, 128, 128};
const std::vector<TSample> kFields = {
    {4, 4, kRed}, {28, 4, kGreen}, {4, 20, kBlue}, {33, 20, kYellow}, {36, 22, kYellow}};

TEST(PictureImage, DecodesKnownPixels) {
    using enum TImage::TFormat;
    const TDecodeCase cases[] = {
        {"baseline colour", "baseline.jpg", 37, 23, Rgb24, 112, kFields},
        {"progressive colour", "progressive.jpg", 37, 23, Rgb24, 112, kFields},
        {"grayscale ramp",
         "gray.jpg",
         255,
         6,
         Indexed8,
         256,
         {{0, 0, {0, 0, 0}}, {127, 3, {128, 128, 128}}, {254, 5, {255, 255, 255}}}},
        // What the file holds shows; the library makes up the rows past the cut.
        {"cut in its image data",
         "cut-data.jpg",
         32,
         64,
         Rgb24,
         96,
         {{0, 0, kRed}, {31, 24, kRed}}},
        {"fatal error while decoding",
         "bad-huffman.jpg",
         37,
         23,
         Rgb24,
         112,
         {{0, 0, kMidGrey}, {4, 4, kMidGrey}, {36, 22, kMidGrey}}},
    };
    for (const TDecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPicture picture = TPicture::Load(Fixture(c.file));
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
        const auto image = picture.Image();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->format, c.format);
        EXPECT_EQ(image->bytesPerLine, c.bytesPerLine);
        ASSERT_EQ(image->pixels.size(), std::size_t(c.bytesPerLine) * c.height);
        for (const TSample& s : c.samples) {
            SCOPED_TRACE("pixel " + std::to_string(s.x) + "," + std::to_string(s.y));
            const TRgb got = PixelAt(*image, s.x, s.y);
            EXPECT_NEAR(got.r, s.colour.r, 6);
            EXPECT_NEAR(got.g, s.colour.g, 6);
            EXPECT_NEAR(got.b, s.colour.b, 6);
        }
    }
}

TEST(PictureImage, FatalDecoderErrorGivesPlainGrey) {
    const auto image = TPicture::Load(Fixture("bad-huffman.jpg")).Image();
    const std::set<std::uint8_t> values(image->pixels.begin(), image->pixels.end());
    EXPECT_EQ(values, std::set<std::uint8_t>{128});
}

TEST(PictureImage, GrayscaleKeepsAtMost236GreyLevels) {
    const auto image = TPicture::Load(Fixture("gray.jpg")).Image();
    ASSERT_EQ(image->format, TImage::TFormat::Indexed8);
    EXPECT_LE(image->palette.size(), 236u);
    for (const std::uint32_t colour : image->palette) {
        EXPECT_EQ(colour >> 24, 0xffu);
        EXPECT_EQ(colour >> 16 & 0xff, colour & 0xff);
        EXPECT_EQ(colour >> 8 & 0xff, colour & 0xff);
    }
    std::set<std::uint32_t> levels;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t index = image->pixels[std::size_t(y) * image->bytesPerLine + x];
            ASSERT_LT(index, image->palette.size());
            levels.insert(image->palette[index]);
        }
    }
    // The ramp has 255 levels; well over 200 of the 236 survive.
    EXPECT_GT(levels.size(), 200u);
    EXPECT_LE(levels.size(), 236u);
}

TEST(PictureSharing, FortyEightCellsOfOneFileDecodeOnce) {
    const long before = TPicture::DecodeCount();
    std::vector<TPicture> cells;
    for (int i = 0; i < 48; ++i) {
        cells.push_back(TPicture::Load(Fixture("baseline.jpg")));
    }
    EXPECT_EQ(TPicture::DecodeCount(), before) << "decoding waits for the first drawing";
    const auto first = cells.front().Image();
    for (const TPicture& cell : cells) {
        EXPECT_EQ(cell.Image(), first);
    }
    EXPECT_EQ(TPicture::DecodeCount(), before + 1);

    const TPicture other = TPicture::Load(Fixture("progressive.jpg"));
    EXPECT_NE(other.Image(), first);
    EXPECT_EQ(TPicture::DecodeCount(), before + 2);
}

TEST(PictureSharing, FilesLoadedInTurnStillShareTheirDecodes) {
    const long before = TPicture::DecodeCount();
    const TPicture first = TPicture::Load(Fixture("baseline.jpg"));
    const TPicture other = TPicture::Load(Fixture("progressive.jpg"));
    const TPicture again = TPicture::Load(Fixture("baseline.jpg"));
    EXPECT_EQ(again.Image(), first.Image());
    EXPECT_NE(other.Image(), first.Image());
    EXPECT_EQ(TPicture::DecodeCount(), before + 2);
}

TEST(PictureSharing, ForgetsPicturesNobodyHolds) {
    const std::size_t entries = TJpegCache::Instance()->Size();
    {
        const TPicture picture = TPicture::Load(Fixture("baseline.jpg"));
        picture.Image();
        EXPECT_EQ(TJpegCache::Instance()->Size(), entries + 1);
    }
    EXPECT_EQ(TJpegCache::Instance()->Size(), entries);
    const long before = TPicture::DecodeCount();
    TPicture::Load(Fixture("baseline.jpg")).Image();
    EXPECT_EQ(TPicture::DecodeCount(), before + 1);
}

TEST(PictureSharing, EveryLoadReadsTheFileAgain) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tikvara-picture-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "1.jpg").string();
    std::filesystem::copy_file(Fixture("baseline.jpg"), path);
    const TPicture kept = TPicture::Load(path);

    std::filesystem::copy_file(Fixture("text.jpg"), path,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(LoadError(path), "JPEG error #53");
    std::filesystem::copy_file(Fixture("gray.jpg"), path,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(TPicture::Load(path).Width(), 255);
    EXPECT_EQ(kept.Width(), 37);
    std::filesystem::remove_all(folder);
}

} // namespace
