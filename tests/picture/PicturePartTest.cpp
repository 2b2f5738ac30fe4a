// A part of a picture, as a cell shows it: the same pixels as the whole picture has there, at a
// cost that does not grow with the whole, and refused when the picture has more scans than any
// real one.
#include "picture/Picture.h"
#include "tests/support/Child.h"
#include "tests/support/TestJpegs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kFixtures = TIKVARA_PICTURE_FIXTURES;
const std::string kTooManyScans =
    "JPEG error: more than " + std::to_string(TPicture::kMostScans) + " scans";

std::string PartError(const std::vector<std::uint8_t>& bytes) {
    try {
        TPicture::FromBytes(bytes).Part({0, 0, 41, 41});
    } catch (const TPictureError& error) {
        return error.what();
    }
    return "(decoded)";
}

// Byte for byte, palette and all.
void ExpectSamePixels(const TImage& part, const TImage& whole) {
    ASSERT_EQ(part.format, whole.format);
    EXPECT_EQ(part.palette, whole.palette);
    const int components = part.format == TImage::TFormat::Indexed8 ? 1 : 3;
    int differing = 0;
    for (int y = 0; y < part.height; ++y) {
        const std::uint8_t* got = part.pixels.data() + std::size_t(y) * part.bytesPerLine;
        const std::uint8_t* wanted = whole.pixels.data() +
                                     std::size_t(part.top + y) * whole.bytesPerLine +
                                     std::size_t(part.left) * components;
        for (int i = 0; i < part.width * components; ++i) {
            differing += got[i] != wanted[i];
        }
    }
    EXPECT_EQ(differing, 0);
}

const TJpegRecipe kRecipes[] = {
    {"baseline 4:2:0", 203, 157},
    {"baseline 4:4:4", 203, 157, false, false, 1, 1},
    {"baseline 4:2:2", 203, 157, false, false, 2, 1},
    {"baseline 4:2:0 with restart markers", 203, 157, false, false, 2, 2, 1},
    {"progressive 4:2:0", 203, 157, false, true},
    {"progressive 4:4:4", 203, 157, false, true, 1, 1},
    {"grey", 203, 157, true},
    {"grey progressive", 203, 157, true, true},
    {"smaller than a cell", 30, 20},
    {"grey, smaller than a cell", 30, 20, true},
};

struct TPartCase {
    const char* name;
    TPictureRect rect;
};

// Cells are 41 x 41; the first cell centres its picture, which for 203 x 157 shows (81, 58) on.
const TPartCase kParts[] = {
    {"top left, as most cells show it", {0, 0, 41, 41}},
    {"centred, as the first cell shows it", {81, 58, 41, 41}},
    {"on iMCU boundaries", {16, 16, 41, 41}},
    {"off them", {17, 33, 41, 41}},
    {"reaching past the right and bottom edges", {180, 130, 41, 41}},
    {"the last pixel", {202, 156, 1, 1}},
    {"starting left of and above the picture", {-5, -7, 41, 41}},
};

TEST(PicturePart, HasTheWholeDecodesPixels) {
    for (const TJpegRecipe& recipe : kRecipes) {
        SCOPED_TRACE(recipe.name);
        const TPicture picture = TPicture::FromBytes(NoisyJpeg(recipe));
        const auto whole = picture.Image();
        for (const TPartCase& c : kParts) {
            SCOPED_TRACE(c.name);
            const auto part = picture.Part(c.rect);
            const int left = std::max(0, c.rect.left), top = std::max(0, c.rect.top);
            if (left >= recipe.width || top >= recipe.height) {
                EXPECT_EQ(part->width * part->height, 0);
                continue;
            }
            EXPECT_EQ(part->left, left);
            EXPECT_EQ(part->top, top);
            EXPECT_EQ(part->width, std::min(c.rect.left + c.rect.width, recipe.width) - left);
            EXPECT_EQ(part->height, std::min(c.rect.top + c.rect.height, recipe.height) - top);
            ExpectSamePixels(*part, *whole);
        }
    }
}

TEST(PicturePart, DecodesEachPartOnce) {
    const TPicture picture = TPicture::FromBytes(NoisyJpeg(kRecipes[0]));
    const long before = TPicture::DecodeCount();
    const auto corner = picture.Part({0, 0, 41, 41});
    const auto centre = picture.Part({81, 58, 41, 41});
    EXPECT_EQ(picture.Part({0, 0, 41, 41}), corner);
    EXPECT_EQ(picture.Part({81, 58, 41, 41}), centre);
    EXPECT_EQ(TPicture::DecodeCount(), before + 2);
}

// A picture of several scans is read whole before any of its rows comes out: the parts that the
// cells asked of the picture before come out of the same decode, where each took a decode of its
// own.
TEST(PicturePart, OfAProgressivePictureComeOutOfOneDecode) {
    const TJpegRecipe progressive = {"", 203, 157, false, true};
    const TPicture before = TPicture::FromBytes(NoisyJpeg(progressive));
    before.Part({81, 58, 41, 41});
    before.Part({0, 0, 41, 41});
    const TPicture picture = TPicture::FromBytes(NoisyJpeg(progressive));
    const long decodes = TPicture::DecodeCount();
    const auto centre = picture.Part({81, 58, 41, 41});
    const auto corner = picture.Part({0, 0, 41, 41});
    EXPECT_EQ(TPicture::DecodeCount(), decodes + 1);
    ExpectSamePixels(*centre, *picture.Image());
    ExpectSamePixels(*corner, *picture.Image());
}

TEST(PicturePart, OfADamagedPictureIsGreyAsTheWholeIs) {
    const TPicture picture = TPicture::FromBytes(BytesOf(kFixtures + "/bad-huffman.jpg"));
    const auto part = picture.Part({4, 4, 41, 41});
    EXPECT_EQ(part->width, 33);
    EXPECT_EQ(part->height, 19);
    ExpectSamePixels(*part, *picture.Image());
}

TEST(ScanLimit, RefusesAPictureOfMoreScansThanAnyRealOne) {
    struct TCase {
        const char* name;
        int scans;
        std::string error;
    };
    const TCase cases[] = {
        {"at the limit", TPicture::kMostScans, "(decoded)"},
        {"one scan more", TPicture::kMostScans + 1, kTooManyScans},
        {"a thousand", 1000, kTooManyScans},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PartError(ScanBomb(64, 64, c.scans)), c.error);
    }
    // Fewer scans over more blocks: 8192 pixels across are 1024 blocks.
    constexpr std::int64_t kRowsAtTheLimit =
        TPicture::kMostScanBlocks / TPicture::kMostScans / 1024;
    const struct {
        const char* name;
        int height;
        std::string error;
    } tall[] = {
        {"blocks at the limit", static_cast<int>(8 * kRowsAtTheLimit), "(decoded)"},
        {"a block row more", static_cast<int>(8 * kRowsAtTheLimit + 8),
         TPicture::TooLongScansMessage()},
    };
    for (const auto& c : tall) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PartError(ScanBomb(8192, c.height, TPicture::kMostScans)), c.error);
    }
    // The whole picture, for the windows' own pictures, never throws: grey.
    const auto whole = TPicture::FromBytes(ScanBomb(64, 64, 1000)).Image();
    EXPECT_EQ(whole->pixels.front(), 128);
    EXPECT_EQ(whole->pixels.back(), 128);
}

// Each empty scan is a pass over every block of the picture: 3000 scans of 8192 x 8192 in 30 KB
// took 20 seconds before the limit, and half a second with the decoder stopped past 100 scans.
// Counted from the markers, they are refused before any pass.
TEST(ScanLimit, StopsTheLargestPictureSoon) {
    const std::vector<std::uint8_t> bomb = ScanBomb(8192, 8192, 3000);
    ASSERT_LT(bomb.size(), 32u * 1024);
    const auto start = std::chrono::steady_clock::now();
    const TPicture picture = TPicture::FromBytes(bomb);
    EXPECT_THROW(picture.Part({0, 0, 41, 41}), TPictureError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    // Refused once, it is refused again at once.
    const auto again = std::chrono::steady_clock::now();
    EXPECT_THROW(picture.Part({0, 0, 41, 41}), TPictureError);
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(100));
}

// The peak of a child process that decodes what the cells show of one 8192 x 8192 picture: the
// whole would be 192 MiB.
long PeakGrowthKiB(const std::vector<std::uint8_t>& bytes) {
    const TChildEnd end = RunInChild([&] {
        const TPicture picture = TPicture::FromBytes(bytes);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        picture.Part({0, 0, 41, 41});
        picture.Part({4075, 4075, 41, 41});
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        return std::to_string(after.ru_maxrss - before.ru_maxrss);
    });
    return end.output.empty() ? -1 : std::stol(end.output);
}

TEST(PicturePart, OfTheLargestPictureTakesLittleMemory) {
    const long growth = PeakGrowthKiB(WithSize(BytesOf(kFixtures + "/baseline.jpg"), 8192, 8192));
    EXPECT_GE(growth, 0);
    EXPECT_LT(growth, 16 * 1024);
}

} // namespace
