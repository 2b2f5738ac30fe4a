// The checker when memory runs out: a finding of the file it was reading, and the other files
// checked as before.
#include "RecordingSink.h"
#include "tests/quiz/FailingAllocations.h"
#include "tests/support/TempFolder.h"
#include "tools/check/FolderCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

TEST(CheckerOutOfMemory, IsAFindingOfItsFileAndTheOtherFilesAreStillChecked) {
    TTempFolder folder;
    // The question line takes 2 MiB, well under the reader's kMaxLineBytes, so it is not cut at
    // that limit. The literal is split after \xB9 because the hex escape would otherwise swallow
    // the 1 behind it.
    folder.Write("ris/slog.plv", "\xB9"
                                 "1\r\n" +
                                     std::string(2 * kMiB, '1') + "+1=\r\n");
    folder.Write("ris/vuch.plv", "\xB9"
                                 "1\r\n3-1=2\r\n");
    TRecordingSink sink;
    {
        // The folder is written before this guard exists and the events are read after it is gone,
        // so only the checker's run falls within its lifetime.
        const TFailingAllocations failing(kMiB);
        TFolderCheck(folder.Path(), {}).Run(sink);
    }

    std::vector<std::string> slog;
    bool vuchChecked = false;
    for (const TEvent& event : sink.events) {
        if (event.file == "ris/slog.plv" && event.level == 0) {
            slog.push_back(event.text);
        }
        if (event.file == "ris/vuch.plv" && event.level == 'L' && event.summary.digit == '1') {
            vuchChecked = event.summary.found && event.summary.questions == 1;
        }
    }
    // Comparing the whole vector also rejects a second finding of level 0 for the file.
    EXPECT_EQ(slog, std::vector<std::string>{"файл не удалось проверить до конца: не хватило "
                                             "памяти; программе на нём тоже может не хватить "
                                             "памяти"});
    EXPECT_TRUE(vuchChecked);
}

} // namespace
