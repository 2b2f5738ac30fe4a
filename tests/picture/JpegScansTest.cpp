// The scans' work read from a JPEG file's markers, which refuses a picture of too many scans
// before the decoder's first pass: it has to count what the decoder would go through.
#include "picture/JpegScans.h"
#include "tests/support/TestJpegs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TScanWork WorkOf(const std::vector<std::uint8_t>& bytes) {
    return CountScanWork(bytes.data(), bytes.size());
}

// 100 x 60 in 4:2:0: the luma has 13 x 8 blocks, each chroma 7 x 4.
constexpr std::int64_t kLuma = 13 * 8;
constexpr std::int64_t kChroma = 7 * 4;

TEST(JpegScans, CountsEveryScanWithTheBlocksOfItsComponents) {
    struct TCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int scans;
        std::int64_t blocks;
    };
    const TCase cases[] = {
        {"one empty scan", ScanBomb(64, 64, 1), 1, 64},
        {"many empty scans", ScanBomb(64, 64, 250), 250, 250 * 64},
        {"the largest picture", ScanBomb(8192, 8192, 3), 3, 3 << 20},
        {"a part block at the edges", ScanBomb(65, 9, 2), 2, 2 * 9 * 2},
        // One interleaved scan of all three components.
        {"baseline colour", NoisyJpeg({"baseline", 100, 60}), 1, kLuma + 2 * kChroma},
        // libjpeg's own progression: the DC scans of all three, then for the luma four AC
        // scans and for each chroma two.
        {"progressive colour", NoisyJpeg({"progressive", 100, 60, false, true}), 10,
         2 * (kLuma + 2 * kChroma) + 4 * kLuma + 4 * kChroma},
        {"progressive grey", NoisyJpeg({"grey", 100, 60, true, true}), 6, 6 * kLuma},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TScanWork work = WorkOf(c.bytes);
        EXPECT_EQ(work.scans, c.scans);
        EXPECT_EQ(work.blocks, c.blocks);
    }
}

// The decoder goes on past bytes that stand where a marker should, and past restart markers in
// the entropy-coded data: so must the count, or scans could hide behind them.
TEST(JpegScans, CountsPastStrayBytesAndRestarts) {
    std::vector<std::uint8_t> stray = ScanBomb(64, 64, 5);
    // Before the third scan header, the second scan being empty.
    std::size_t scanHeaders = 0;
    for (std::size_t i = 0; i + 1 < stray.size(); ++i) {
        if (stray[i] == 0xFF && stray[i + 1] == 0xDA && ++scanHeaders == 3) {
            stray.insert(stray.begin() + static_cast<std::ptrdiff_t>(i), {0x12, 0x34, 0x00});
            break;
        }
    }
    EXPECT_EQ(WorkOf(stray).scans, 5);
    const TJpegRecipe restarts{"restarts", 100, 60, false, true, 2, 2, 1};
    EXPECT_EQ(WorkOf(NoisyJpeg(restarts)).scans, 10);
}

TEST(JpegScans, CountsWhatStandsBeforeTheEnd) {
    const std::vector<std::uint8_t> whole = ScanBomb(64, 64, 10);
    struct TCase {
        const char* name;
        std::size_t size;
        int scans;
    };
    const TCase cases[] = {
        {"nothing", 0, 0},
        {"the start marker only", 2, 0},
        {"cut in the last scan header", whole.size() - 5, 9},
        {"without the end marker", whole.size() - 2, 10},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountScanWork(whole.data(), c.size).scans, c.scans);
    }
}

} // namespace
