/*
 * Exercises loading, decoding and sharing of pictures on JPEG fixtures with known contents. The
 * load tests compare whole error texts and sizes, and the image tests read single pixels through
 * one helper that serves both indexed and RGB images. The sharing tests compare image pointers and
 * watch a decode counter that runs on from test to test, so they take a reading first and check
 * only the difference. They also work on copies of the fixtures, since a file decoded by an
 * earlier test could otherwise spoil the count.
 */
#include "picture/Picture.h"
#include "tests/picture/LoadError.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpegs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::string kFixtures = TIKVARA_PICTURE_FIXTURES;

std::string Fixture(const std::string& name) { return kFixtures + "/" + name; }

struct TRgb {
    int r, g, b;
};

// Steps by bytesPerLine, not by the pixels' own width, because rows carry padding: 37 RGB pixels
// fill 111 bytes of a 112-byte row. The caller keeps x and y inside the image, as nothing here
// checks them.
TRgb PixelAt(const TImage& image, int x, int y) {
    const std::uint8_t* row =
        image.pixels.data() + static_cast<std::size_t>(y) * image.bytesPerLine;
    if (image.format == TImage::TFormat::Indexed8) {
        // at() throws on an index past the palette, so a bad index fails the test instead of
        // reading stray memory.
        const std::uint32_t colour = image.palette.at(row[x]);
        // The shifts bind before the masks: 0xff804020 gives 0x80, 0x40 and 0x20, and the top byte
        // is dropped.
        return {int(colour >> 16 & 0xff), int(colour >> 8 & 0xff), int(colour & 0xff)};
    }
    return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
}

// The message is compared whole, so it has to include the quotes, the full path and the system's
// own error text where there is one.
struct TErrorCase {
    const char* name;
    std::string path;
    std::string message;
};

TEST(PictureLoad, ReportsFilesItCannotTake) {
    // The relative case expects an absolute path with its ".." folded away:
    // "no-such-folder/../missing.jpg" is reported as the current folder plus "/missing.jpg",
    // though no-such-folder need not exist.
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
        // A segment's length counts its own two bytes but not the marker: 40000 is 0x9C40, written
        // as 0x9C and 0x40, and 39,998 letters follow. With the marker a segment takes 40,002
        // bytes, and the two together 80,004.
        const std::size_t length = 40000;
        comments.insert(comments.end(),
                        {0xFF, 0xFE, std::uint8_t(length >> 8), std::uint8_t(length & 0xFF)});
        comments.insert(comments.end(), length - 2, std::uint8_t('x'));
    }
    // Past the first two bytes, the start-of-image marker, which must stay at the front for the
    // file to be a JPEG.
    bytes.insert(bytes.begin() + 2, comments.begin(), comments.end());
    ASSERT_GT(bytes.size(), 65536u);
    // The process id keeps test runs that go on at the same time from writing over one another's
    // file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tikvara-long-" + std::to_string(getpid()) + ".jpg");
    WriteBytes(path.string(), bytes);

    const TPicture picture = TPicture::Load(path.string());
    // The file is gone by name before any pixel is asked for, so the decode below must manage
    // without opening the path again.
    std::filesystem::remove(path);
    EXPECT_EQ(picture.Width(), 37);
    EXPECT_EQ(picture.Height(), 23);
    const TRgb corner = PixelAt(*picture.Image(), 4, 4);
    EXPECT_GT(corner.r, 200);
    EXPECT_LT(corner.g, 60);
}

// Empty input has to fail in FromBytes itself, not at a later decode.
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

// The expected bytesPerLine is the row's bytes rounded up to a multiple of four: 37 RGB pixels
// take 111 and become 112, 255 grey ones become 256, and 32 RGB pixels stay at 96.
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
// Points inside the four coloured fields of a 37 x 23 picture; (36, 22) is its last pixel, so a
// row or column lost at the edge shows up.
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
        // Asserted before the sampling, which would read past the end of a shorter buffer.
        ASSERT_EQ(image->pixels.size(), std::size_t(c.bytesPerLine) * c.height);
        for (const TSample& s : c.samples) {
            SCOPED_TRACE("pixel " + std::to_string(s.x) + "," + std::to_string(s.y));
            const TRgb got = PixelAt(*image, s.x, s.y);
            // The leeway of 6 takes up JPEG's losses and, for the grey ramp, the folding of its
            // levels into a smaller palette.
            EXPECT_NEAR(got.r, s.colour.r, 6);
            EXPECT_NEAR(got.g, s.colour.g, 6);
            EXPECT_NEAR(got.b, s.colour.b, 6);
        }
    }
}

// The set takes in the row padding as well, so the 112th byte of a row must be 128 just like the
// 111 that hold pixels.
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
        // Palette entries are opaque, with 0xff in the top byte, and grey, with three equal
        // channels.
        EXPECT_EQ(colour >> 24, 0xffu);
        EXPECT_EQ(colour >> 16 & 0xff, colour & 0xff);
        EXPECT_EQ(colour >> 8 & 0xff, colour & 0xff);
    }
    // Colours are gathered rather than indexes, so two palette entries of the same grey count
    // once.
    std::set<std::uint32_t> levels;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t index = image->pixels[std::size_t(y) * image->bytesPerLine + x];
            // Must stop the test here, because operator[] on the next line does not check its
            // index.
            ASSERT_LT(index, image->palette.size());
            levels.insert(image->palette[index]);
        }
    }
    // The ramp has 255 levels; well over 200 of the 236 survive.
    EXPECT_GT(levels.size(), 200u);
    EXPECT_LE(levels.size(), 236u);
}

// Fresh copies of the fixtures: files that this process has not read before.
class PictureSharing : public ::testing::Test {
protected:
    // The first call for a name makes the copy and later calls return the same path with the file
    // untouched, so loading it again means the same file again.
    std::string Copy(const std::string& name) const {
        const std::filesystem::path path = folder.Path() / name;
        if (!std::filesystem::exists(path)) {
            std::filesystem::copy_file(Fixture(name), path);
        }
        return path.string();
    }
    // gtest builds a new fixture object for each test, so the copies of one test are not handed to
    // the next.
    TTempFolder folder;
};

TEST_F(PictureSharing, FortyEightCellsOfOneFileDecodeOnce) {
    const long before = TPicture::DecodeCount();
    std::vector<TPicture> cells;
    for (int i = 0; i < 48; ++i) {
        cells.push_back(TPicture::Load(Copy("baseline.jpg")));
    }
    EXPECT_EQ(TPicture::DecodeCount(), before) << "decoding waits for the first drawing";
    const auto first = cells.front().Image();
    for (const TPicture& cell : cells) {
        // Equal pointers, not just equal pixels: the cells hold one image between them.
        EXPECT_EQ(cell.Image(), first);
    }
    EXPECT_EQ(TPicture::DecodeCount(), before + 1);

    const TPicture other = TPicture::Load(Copy("progressive.jpg"));
    EXPECT_NE(other.Image(), first);
    EXPECT_EQ(TPicture::DecodeCount(), before + 2);
}

// Loading another file in between must not make the first one's image unshareable: three pictures,
// two decodes.
TEST_F(PictureSharing, FilesLoadedInTurnStillShareTheirDecodes) {
    const long before = TPicture::DecodeCount();
    const TPicture first = TPicture::Load(Copy("baseline.jpg"));
    const TPicture other = TPicture::Load(Copy("progressive.jpg"));
    const TPicture again = TPicture::Load(Copy("baseline.jpg"));
    EXPECT_EQ(again.Image(), first.Image());
    EXPECT_NE(other.Image(), first.Image());
    EXPECT_EQ(TPicture::DecodeCount(), before + 2);
}

// A picture stretched over a window is held only as its stretched copy: the decode that made
// the copy is gone with the last holder, and asked for again, the picture decodes again.
TEST_F(PictureSharing, ImageNotKeptLeavesNothingBehind) {
    for (const char* name : {"baseline.jpg", "gray.jpg"}) {
        SCOPED_TRACE(name);
        const TPicture picture = TPicture::Load(Copy(name));
        const long before = TPicture::DecodeCount();
        // A weak pointer tells when the image dies without keeping it alive itself.
        std::weak_ptr<const TImage> gone;
        {
            const auto image = picture.ImageNotKept();
            ASSERT_NE(image, nullptr);
            gone = image;
            EXPECT_EQ(TPicture::DecodeCount(), before + 1);
        }
        EXPECT_TRUE(gone.expired()) << "the picture kept its decode";
        const auto again = picture.ImageNotKept();
        EXPECT_EQ(TPicture::DecodeCount(), before + 2);

        // Decodes a third time although `again` still holds an equal image: what ImageNotKept()
        // hands out is not picked up by Image().
        const auto kept = picture.Image();
        EXPECT_EQ(TPicture::DecodeCount(), before + 3);
        EXPECT_EQ(kept->format, again->format);
        EXPECT_EQ(kept->pixels, again->pixels);
        EXPECT_EQ(kept->palette, again->palette);
        // Once decoded and kept, the picture gives what it holds.
        EXPECT_EQ(picture.ImageNotKept(), kept);
        // Checked once more after the last ImageNotKept(), which must have cost no decode.
        EXPECT_EQ(TPicture::DecodeCount(), before + 3);
    }
}

} // namespace
