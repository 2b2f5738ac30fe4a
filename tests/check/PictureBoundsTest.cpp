// A picture past the decoder's bounds shows the child an error in the decoder's words; the
// checker quotes it and then says in the teacher's words what it means and what to do.
#include "RecordingSink.h"
#include "picture/Picture.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpegs.h"
#include "tools/check/FolderCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PictureBounds, AreGlossedInTheTeachersWords) {
    // 8192 pixels across are 1024 blocks: so many rows of them, in 100 scans, pass the bound.
    constexpr int kRowsPast = TPicture::kMostScanBlocks / TPicture::kMostScans / 1024 + 1;
    const struct {
        const char* name;
        std::vector<std::uint8_t> picture;
        std::string error;
        std::string gloss;
    } cases[] = {
        {"too many scans", ScanBomb(64, 64, TPicture::kMostScans + 1),
         TPicture::TooManyScansMessage(), "в этом JPEG больше 100 проходов"},
        {"scans over too many blocks", ScanBomb(8192, 8 * kRowsPast, TPicture::kMostScans),
         TPicture::TooLongScansMessage(), "рисуется в стольких проходах, что программа его не"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTempFolder folder;
        for (const char* file :
             {"ris/slog.plv", "ris/vuch.plv", "ris/umnog.plv", "ris/delen.plv"}) {
            folder.Write(file, "\xB9"
                               "1\r\n1+1=2\r\n");
        }
        folder.Write("ris/1.jpg", std::string(c.picture.begin(), c.picture.end()));
        folder.WritePicture("ris/icon.jpg", TRgb{0, 0, 0});
        TRecordingSink sink;
        TFolderCheck(folder.Path(), {}).Run(sink);
        std::vector<std::string> said;
        for (const TEvent& event : sink.events) {
            if (event.file == "ris/slog.plv" && event.text.find(c.error) != std::string::npos) {
                said.push_back(event.text);
            }
        }
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said.front().find("«" + c.error + "»: "), std::string::npos) << said.front();
        EXPECT_NE(said.front().find(c.gloss), std::string::npos) << said.front();
    }
}

} // namespace
