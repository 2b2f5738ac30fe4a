// The encoder that writes a teacher's pictures: baseline JPEGs, every colour sample kept, that the
// program's decoder reads back as they were.
#include "picture/JpegEncoder.h"
#include "picture/Picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TColour {
    int red;
    int green;
    int blue;
};

// Four flat fields, split at the middle of each side.
TColour FieldAt(int x, int y, int width, int height) {
    // The halves are rounded down: in a height of 23 the upper field has rows 0 to 10 and the
    // lower one rows 11 to 22.
    if (y < height / 2) {
        return x < width / 2 ? TColour{220, 40, 40} : TColour{40, 180, 60};
    }
    return x < width / 2 ? TColour{40, 60, 200} : TColour{240, 220, 40};
}

TImage Fields(int width, int height) {
    TImage image;
    image.width = width;
    image.height = height;
    // Rows are padded to a multiple of 4 bytes: 37 pixels take 111 bytes and get a row of 112. An
    // encoder that ignored bytesPerLine would slip one byte further with each row.
    image.bytesPerLine = (width * 3 + 3) / 4 * 4;
    image.pixels.assign(static_cast<std::size_t>(image.bytesPerLine) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TColour colour = FieldAt(x, y, width, height);
            std::uint8_t* pixel =
                &image.pixels[static_cast<std::size_t>(y) * image.bytesPerLine + 3 * x];
            pixel[0] = static_cast<std::uint8_t>(colour.red);
            pixel[1] = static_cast<std::uint8_t>(colour.green);
            pixel[2] = static_cast<std::uint8_t>(colour.blue);
        }
    }
    return image;
}

// The same fields through a palette of their four colours.
TImage IndexedFields(int width, int height) {
    TImage image;
    image.width = width;
    image.height = height;
    image.format = TImage::TFormat::Indexed8;
    image.bytesPerLine = (width + 3) / 4 * 4;
    // The entries have to match the colours of FieldAt, against which the decoded picture is
    // compared: 0xdc2828 is 220, 40, 40. Their order is upper left, upper right, lower left, lower
    // right.
    image.palette = {0xffdc2828u, 0xff28b43cu, 0xff283cc8u, 0xfff0dc28u};
    image.pixels.assign(static_cast<std::size_t>(image.bytesPerLine) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The lower half adds 2 and the right half adds 1, so the lower right field gets index
            // 3, the last palette entry.
            image.pixels[static_cast<std::size_t>(y) * image.bytesPerLine + x] =
                static_cast<std::uint8_t>((y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1));
        }
    }
    return image;
}

// Away from the edges between fields, where a JPEG rings.
void ExpectFields(const TImage& decoded, int width, int height) {
    // The reads below take three bytes per pixel, which only holds for Rgb24. A failure here
    // leaves this function, but the calling test goes on to its next case.
    ASSERT_EQ(decoded.format, TImage::TFormat::Rgb24);
    // One point in each field, two pixels in from the corner: at 41 x 41 these are columns and
    // rows 2 and 38, far from the split at 20.
    const int points[][2] = {{2, 2}, {width - 3, 2}, {2, height - 3}, {width - 3, height - 3}};
    for (const auto& point : points) {
        const int x = point[0];
        const int y = point[1];
        const TColour wanted = FieldAt(x, y, width, height);
        const std::uint8_t* pixel =
            &decoded.pixels[static_cast<std::size_t>(y) * decoded.bytesPerLine + 3 * x];
        // JPEG is lossy even for flat colours, so each channel may be off by up to 4.
        EXPECT_LE(std::abs(pixel[0] - wanted.red), 4) << x << "," << y;
        EXPECT_LE(std::abs(pixel[1] - wanted.green), 4) << x << "," << y;
        EXPECT_LE(std::abs(pixel[2] - wanted.blue), 4) << x << "," << y;
    }
}

// The sampling factors of each component of the baseline frame header, 0x11 for full resolution.
std::vector<int> BaselineSampling(const std::vector<std::uint8_t>& jpeg) {
    // Counted from the marker's first byte, the number of components is at offset 9 and each
    // component takes three bytes from offset 10: its id, its sampling factors, its quantization
    // table. The factors are thus at 11, 14 and 17. A file without this marker, such as a
    // progressive one, gives an empty list and fails the comparison.
    for (std::size_t i = 0; i + 10 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            std::vector<int> factors;
            for (int component = 0; component < jpeg[i + 9]; ++component) {
                factors.push_back(jpeg[i + 11 + 3 * component]);
            }
            return factors;
        }
    }
    return {};
}

struct TEncodeCase {
    const char* name;
    TImage image;
};

TEST(JpegEncoder, WritesABaselinePictureThatDecodesAsItWas) {
    const TEncodeCase cases[] = {
        {"a cell", Fields(41, 41)},
        {"odd width, padded rows", Fields(37, 23)},
        {"through a palette", IndexedFields(41, 41)},
    };
    for (const TEncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> jpeg = EncodeBaselineJpeg(c.image);
        EXPECT_EQ(BaselineSampling(jpeg), (std::vector<int>{0x11, 0x11, 0x11}));
        const TPicture picture = TPicture::FromBytes(jpeg);
        const TPictureHeader& header = picture.Header();
        EXPECT_EQ(header.width, c.image.width);
        EXPECT_EQ(header.height, c.image.height);
        EXPECT_EQ(header.colours, TPictureHeader::TColours::Colour);
        EXPECT_FALSE(header.multiScan);
        EXPECT_EQ(picture.DecodeEveryRow(), TPicture::TDecoding::Whole);
        ExpectFields(*picture.Image(), c.image.width, c.image.height);
    }
}

TEST(JpegEncoder, RefusesAnEmptyPictureWithLibjpegsMessage) {
    try {
        EncodeBaselineJpeg(TImage{});
        ADD_FAILURE() << "encoded";
    } catch (const TPictureError& error) {
        // Asks only that the error carries some text, not for its wording.
        EXPECT_STRNE(error.what(), "");
    }
}

} // namespace
