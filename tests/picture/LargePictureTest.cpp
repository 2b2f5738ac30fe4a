// Pictures whose header promises more pixels than the program will decode. The fuzzer found the
// first of these: 222 bytes whose header asks for a 10 GB image when the cell is first drawn.
#include "picture/Picture.h"
#include "tests/support/TestJpegs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string kFixtures = TIKVARA_PICTURE_FIXTURES;
// libjpeg's own code for "image too big", JERR_IMAGE_TOO_BIG.
const std::string kTooBig = "JPEG error #41";

std::vector<std::uint8_t> BaselineOfSize(int width, int height) {
    return WithSize(BytesOf(kFixtures + "/baseline.jpg"), width, height);
}

std::string ErrorOf(const std::vector<std::uint8_t>& bytes) {
    try {
        TPicture::FromBytes(bytes);
    } catch (const TPictureError& error) {
        return error.what();
    }
    return "(accepted)";
}

struct TSizeCase {
    const char* name;
    int width;
    int height;
    bool accepted;
};

const TSizeCase kSizeCases[] = {
    {"8192 x 8192, the largest", 8192, 8192, true},
    {"one row more", 8192, 8193, false},
    {"long and thin within the limit", 65500, 1024, true},
    {"the decoder's own largest", 65500, 65500, false},
};

TEST(LargePicture, IsRefusedOnLoadBeyondTheLimit) {
    for (const TSizeCase& c : kSizeCases) {
        SCOPED_TRACE(c.name);
        const std::string error = ErrorOf(BaselineOfSize(c.width, c.height));
        EXPECT_EQ(error, c.accepted ? "(accepted)" : kTooBig);
    }
}

TEST(LargePicture, FuzzerFindingIsRefusedBeforeItIsDrawn) {
    EXPECT_EQ(ErrorOf(BytesOf(kFixtures + "/huge-arithmetic.jpg")), kTooBig);
}

} // namespace
