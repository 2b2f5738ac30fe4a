/*
 * Checks reading a file whole under a byte limit: a file of exactly the limit comes back byte for
 * byte, and one byte more throws TFileTooLarge. The files are written through a TTempFolder and
 * then opened by bare name, so the reads count on that folder being the working one while the
 * object lives. Failures are checked by exception type, by message and by errno.
 */
#include "file/WholeFile.h"
#include "CaseName.h"
#include "FileTestHelpers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using namespace NFileTest;

struct TLimitCase {
    const char* name;
    std::size_t size;
    std::int64_t limit;
    bool reads;
};

const TLimitCase kLimitCases[] = {
    {"empty", 0, 0, true},
    {"exactly the limit", 100'000, 100'000, true},
    {"one over", 100'001, 100'000, false},
    {"many blocks under", 300'000, 1 << 20, true},
};

class TLimitTest : public testing::TestWithParam<TLimitCase> {};

TEST_P(TLimitTest, ReadsUpToTheLimitAndRefusesPastIt) {
    const TLimitCase& c = GetParam();
    TTempFolder folder;
    std::string bytes(c.size, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // 7 shares no factor with 256, so the bytes run through all 256 values, zero and line ends
        // included, before they repeat: i = 37 gives 259, kept as 3.
        bytes[i] = static_cast<char>(i * 7);
    }
    folder.Write("a.plv", bytes);
    if (c.reads) {
        EXPECT_EQ(ReadWholeFile("a.plv", c.limit), bytes);
    } else {
        EXPECT_THROW(ReadWholeFile("a.plv", c.limit), TFileTooLarge);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TLimitTest, testing::ValuesIn(kLimitCases), CaseName<TLimitCase>);

// A file that grows after it is opened is read only as far as the limit, and refused.
TEST(WholeFileTest, AFileThatGrowsPastTheLimitIsRefused) {
    TTempFolder folder;
    folder.Write("a.plv", "1234");
    const TRegularFile file("a.plv");
    // The temporary stream closes at the end of this statement, so all 8 bytes are in the file
    // before the read below, though it held 4 when it was opened.
    std::ofstream("a.plv", std::ios::app) << "5678";
    EXPECT_THROW(ReadWholeFile(file, 6), TFileTooLarge);
    EXPECT_EQ(FileErrorOf([&] { ReadWholeFile("a.plv", 1 << 20); }), "no error");
    EXPECT_EQ(FileErrorOf([&] { ReadWholeFile("a.plv", 2 << 20); }), "no error");
    EXPECT_EQ(FileErrorOf([&] { ReadWholeFile("a.plv", 7); }), "файл больше 7 байт");
    EXPECT_EQ(SizeWords(1 << 20), "1 МиБ");
    EXPECT_EQ(SizeWords(64 << 10), "64 КиБ");
}

TEST(WholeFileTest, AMissingFileSaysSoWithItsErrno) {
    TTempFolder folder;
    try {
        ReadWholeFile("missing.plv", 10);
        // Without this line a read that throws nothing would let the test pass.
        ADD_FAILURE() << "read";
    } catch (const TFileError& error) {
        EXPECT_EQ(error.Errno(), ENOENT);
        EXPECT_STREQ(error.what(), "No such file or directory");
    }
}

} // namespace
