// The listing of the data folder that the checker asks for every question's picture: which
// numbers are there, also past the few hundred a lesson has, without a bit for every number below
// the largest one.
#include "tools/check/PictureCheck.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

// The resident memory of this process, in bytes.
long Resident() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

struct TNumberCase {
    std::int32_t number;
    bool missing;
    bool noneFrom;
};

// ris holds 1.jpg, 2.jpg, 70000.jpg and 999999999.jpg, and 5.JPG under another case.
const TNumberCase kNumberCases[] = {
    {0, false, false},         {1, false, false},        {2, false, false},
    {3, true, false},          {5, true, false},         {69999, true, false},
    {70000, false, false},     {70001, true, false},     {999999998, true, false},
    {999999999, false, false}, {1000000000, true, true}, {-1, true, false},
};

TEST(PictureCheck, ListsEveryNumberWithoutABitForEachBelowTheLargest) {
    TTempFolder folder;
    for (const char* name : {"1.jpg", "2.jpg", "70000.jpg", "999999999.jpg", "5.JPG"}) {
        folder.Write(std::string("ris/") + name, "picture");
    }
    const long before = Resident();
    const TPictureCheck pictures(folder.Path());
    // A bit for each number up to nine digits is 125 MB.
    EXPECT_LT(Resident() - before, 8L << 20);
    for (const TNumberCase& test : kNumberCases) {
        EXPECT_EQ(pictures.IsMissing(test.number), test.missing) << test.number;
        EXPECT_EQ(pictures.NoneFrom(test.number), test.noneFrom) << test.number;
    }
    EXPECT_EQ(pictures.NumberedFrom(3), (std::vector<std::int32_t>{70000, 999999999}));
    EXPECT_EQ(pictures.SameNumber(5), std::optional<std::string>("ris/5.JPG"));
}

} // namespace
