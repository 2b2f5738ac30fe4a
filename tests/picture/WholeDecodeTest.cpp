// What the picture library tells the checker: a picture's header as libjpeg reads it, and how a
// decode of its every row ends, for the damage that a cell's corner may not show.
#include "picture/Picture.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpegs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string kFixtures = TIKVARA_PICTURE_FIXTURES;

using TColours = TPictureHeader::TColours;
using TDecoding = TPicture::TDecoding;

std::vector<std::uint8_t> Fixture(const std::string& name) {
    return BytesOf(kFixtures + "/" + name);
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

const std::vector<std::uint8_t> kProgressive =
    NoisyJpeg({.name = "progressive", .width = 64, .height = 64, .progressive = true});

// The first half, and no more.
std::vector<std::uint8_t> CutInHalf(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A scan header of no parameters written over the middle of the data: the decoder gives up there.
std::vector<std::uint8_t> BrokenInTheMiddle(std::vector<std::uint8_t> bytes) {
    const std::uint8_t header[] = {0xFF, 0xDA, 0x00, 0x02};
    std::copy(std::begin(header), std::end(header), bytes.begin() + bytes.size() / 2);
    return bytes;
}

struct THeaderCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int width;
    int height;
    TColours colours;
    bool progressive;
    bool multiScan;
};

TEST(PictureHeader, SaysWhatLibjpegReadsOfIt) {
    const THeaderCase cases[] = {
        {"baseline", Fixture("baseline.jpg"), 37, 23, TColours::Colour, false, false},
        {"progressive", Fixture("progressive.jpg"), 37, 23, TColours::Colour, true, true},
        {"grey", Fixture("gray.jpg"), 255, 6, TColours::Grey, false, false},
        {"printing colours", Bytes(PrintingJpeg(false)), 8, 8, TColours::Cmyk, false, false},
        {"printing colours as Adobe stores them", Bytes(PrintingJpeg(true)), 8, 8, TColours::Ycck,
         false, false},
        {"too many scans", ScanBomb(64, 32, 3000), 64, 32, TColours::Grey, true, true},
    };
    for (const THeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPictureHeader header = TPicture::FromBytes(c.bytes).Header();
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.colours, c.colours);
        EXPECT_EQ(header.progressive, c.progressive);
        EXPECT_EQ(header.multiScan, c.multiScan);
    }
}

struct TDecodeCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    TDecoding decoding;
};

TEST(PictureDecodeEveryRow, SaysWhetherThePictureIsWhole) {
    const TDecodeCase cases[] = {
        {"baseline", Fixture("baseline.jpg"), TDecoding::Whole},
        {"progressive", Fixture("progressive.jpg"), TDecoding::Whole},
        {"grey", Fixture("gray.jpg"), TDecoding::Whole},
        {"a progressive photo", kProgressive, TDecoding::Whole},
        {"a progressive photo cut in half", CutInHalf(kProgressive), TDecoding::Mended},
        {"a progressive photo broken in the middle", BrokenInTheMiddle(kProgressive),
         TDecoding::Grey},
        {"baseline, cut in its data", Fixture("cut-data.jpg"), TDecoding::Mended},
        {"a bad Huffman table", Fixture("bad-huffman.jpg"), TDecoding::Grey},
        {"printing colours", Bytes(PrintingJpeg(false)), TDecoding::Grey},
    };
    for (const TDecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TPicture::FromBytes(c.bytes).DecodeEveryRow(), c.decoding);
    }
}

bool AllMidGrey(const TImage& image) {
    return image.format == TImage::TFormat::Rgb24 &&
           std::all_of(image.pixels.begin(), image.pixels.end(),
                       [](std::uint8_t value) { return value == 128; });
}

// What a child meets: a cell of the broken progressive picture is grey, and the whole decode says
// so; of a tall baseline picture cut near its bottom the cell's corner shows whole, and only the
// whole decode finds the cut.
TEST(PictureDecodeEveryRow, FindsWhatACellShowsAndWhatItDoesNot) {
    const TPicture broken = TPicture::FromBytes(BrokenInTheMiddle(kProgressive));
    EXPECT_TRUE(AllMidGrey(*broken.Part({0, 0, 41, 41})));
    EXPECT_EQ(broken.DecodeEveryRow(), TDecoding::Grey);

    std::vector<std::uint8_t> tall = NoisyJpeg({.name = "tall", .width = 48, .height = 480});
    tall.resize(tall.size() * 9 / 10);
    const TPicture cut = TPicture::FromBytes(tall);
    EXPECT_FALSE(AllMidGrey(*cut.Part({0, 0, 41, 41})));
    EXPECT_EQ(cut.DecodeEveryRow(), TDecoding::Mended);

    // The same from its file, which a picture of one scan reads a block at a time.
    const TTempFolder folder;
    folder.Write("tall.jpg", std::string(tall.begin(), tall.end()));
    const TPicture loaded = TPicture::Load((folder.Path() / "tall.jpg").string());
    EXPECT_FALSE(AllMidGrey(*loaded.Part({0, 0, 41, 41})));
    EXPECT_EQ(loaded.DecodeEveryRow(), TDecoding::Mended);
}

TEST(PictureDecodeEveryRow, RefusesTooManyScansAsACellDoes) {
    const TPicture bomb = TPicture::FromBytes(ScanBomb(64, 32, TPicture::kMostScans + 1));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "decoded" : "known");
        try {
            bomb.DecodeEveryRow();
            ADD_FAILURE() << "accepted";
        } catch (const TPictureError& error) {
            EXPECT_EQ(error.what(), TPicture::TooManyScansMessage());
        }
    }
    EXPECT_THROW(bomb.Part({0, 0, 41, 41}), TPictureError);
    // At the limit it decodes, its empty scans noted as damage.
    EXPECT_EQ(TPicture::FromBytes(ScanBomb(64, 32, TPicture::kMostScans)).DecodeEveryRow(),
              TDecoding::Mended);
}

} // namespace
