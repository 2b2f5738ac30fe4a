// The check of a task file's bytes or an editor's text in memory, as the teacher's window runs it
// at every pause in typing: it writes nothing, and a character the file cannot hold is one
// finding among the others.
#include "tools/check/TaskTextCheck.h"
#include "CaseName.h"
#include "RecordingSink.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tools/check/PictureCheck.h"
#include "tools/check/TypedText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kAddition = "ris/slog.plv";
const std::string kCleanText = "Сложение\n№1\n1+1=2\n2+1=3\n\n№2\n2+2=4\n\n№3\n3+3=6\n";

// TMPDIR for the life of the object, as the window's may be on a full or missing disk.
class TTmpDir {
public:
    explicit TTmpDir(const std::string& value) {
        if (const char* old = std::getenv("TMPDIR")) {
            previous = old;
        }
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~TTmpDir() {
        if (previous) {
            ::setenv("TMPDIR", previous->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    TTmpDir(const TTmpDir&) = delete;
    TTmpDir& operator=(const TTmpDir&) = delete;

private:
    std::optional<std::string> previous;
};

// A folder with the pictures of the clean text and no task file at all: what is checked can only
// be the bytes in memory.
class TInMemoryCheck : public testing::Test {
protected:
    TInMemoryCheck() {
        folder.WritePicture("ris/1.jpg", {200, 100, 50});
        folder.WritePicture("ris/icon.jpg", {255, 255, 255});
    }

    std::vector<TEvent> CheckText(const std::string& text) {
        TPictureCheck pictures(folder.Path());
        TRecordingSink sink;
        CheckTaskText(pictures, kAddition, text, sink);
        return sink.events;
    }

    static std::vector<TEvent> Findings(const std::vector<TEvent>& events) {
        std::vector<TEvent> findings;
        for (const TEvent& event : events) {
            if (event.level != 'L') {
                findings.push_back(event);
            }
        }
        return findings;
    }

    TTempFolder folder;
};

TEST_F(TInMemoryCheck, CleanTextChecksCleanWhateverTmpdirIs) {
    folder.Write("not-a-folder", "x");
    const std::string tmpdirs[] = {"/nonexistent/tikvara-tmp", (folder.Path() / "not-a-folder")};
    for (const std::string& tmpdir : tmpdirs) {
        const TTmpDir unusable(tmpdir);
        const std::vector<TEvent> events = CheckText(kCleanText);
        EXPECT_TRUE(Findings(events).empty()) << tmpdir << ": " << Findings(events).front().text;
        ASSERT_EQ(events.size(), 3u) << tmpdir;
        const int questions[] = {2, 1, 1};
        for (int level = 0; level < 3; ++level) {
            EXPECT_TRUE(events[level].summary.found) << tmpdir;
            EXPECT_EQ(events[level].summary.questions, questions[level]) << tmpdir;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / kAddition));
}

TEST_F(TInMemoryCheck, BytesAreCheckedAsTheFileOnDiskWouldBe) {
    TPictureCheck pictures(folder.Path());
    TRecordingSink sink;
    // A UTF-8 "№": the bytes as saved, not as an editor would encode them.
    CheckTaskBytes(pictures, kAddition, "№1\r\n1+1=2\r\n", sink);
    const std::vector<TEvent> findings = Findings(sink.events);
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings.front().line, 1);
    EXPECT_NE(findings.front().text.find("UTF-8"), std::string::npos) << findings.front().text;
}

struct TUnsavableCase {
    const char* name;
    std::string text;
    int line;
    int column;
    std::string named; // in the finding's text
};

const TUnsavableCase kUnsavableCases[] = {
    {"a sign the fixes map", "№1\n1+1=2\n3×4=12\n", 3, 2, "«×»"},
    {"after Cyrillic letters", "Сложение ½\n№1\n1+1=2\n", 1, 10, "«½»"},
    {"after a character of four bytes", "№1\n🙂1+1=2 🙂\n", 2, 8, "«🙂»"},
};

class TUnsavable : public TInMemoryCheck, public testing::WithParamInterface<TUnsavableCase> {};

TEST_P(TUnsavable, IsAFindingAtItsColumnAndTheCheckGoesOn) {
    const TUnsavableCase& c = GetParam();
    // One more fault further on, which must stay listed.
    const std::vector<TEvent> findings = Findings(CheckText(c.text + "\n№2\n1 +1=2\n"));
    // The last character of the line that cannot be saved.
    const auto at = [&](int line) {
        TEvent last;
        for (const TEvent& event : findings) {
            if (event.line == line && event.column > 0) {
                last = event;
            }
        }
        return last;
    };
    const TEvent unsavable = at(c.line);
    EXPECT_EQ(unsavable.column, c.column);
    EXPECT_EQ(unsavable.level, 0);
    EXPECT_NE(unsavable.text.find(c.named), std::string::npos) << unsavable.text;
    EXPECT_EQ(unsavable.text.find("U+"), std::string::npos) << unsavable.text;
    bool laterFault = false;
    for (const TEvent& event : findings) {
        laterFault =
            laterFault || (event.level == '2' && event.text.find("пробел") != std::string::npos);
    }
    EXPECT_TRUE(laterFault) << "the level after the character is checked too";
}

INSTANTIATE_TEST_SUITE_P(Cases, TUnsavable, testing::ValuesIn(kUnsavableCases),
                         CaseName<TUnsavableCase>);

struct TTypedCase {
    const char* name;
    std::string typed;
    std::string mapped;
    std::vector<std::string> changes; // "line:column from→to"
};

const TTypedCase kTypedCases[] = {
    {"nothing to map", "№1\n3*4=12\n", "№1\n3*4=12\n", {}},
    {"signs in a question",
     "№1\n3×4=12\n8÷2=4\n5−1=4\n",
     "№1\n3*4=12\n8:2=4\n5-1=4\n",
     {"2:2 ×→*", "3:2 ÷→:", "4:2 −→-"}},
    {"dashes and a non-breaking space in a question",
     "№1\n5–1=4\n5—1=4\n\u00A05-1=4\n",
     "№1\n5-1=4\n5-1=4\n 5-1=4\n",
     {"2:2 –→-", "3:2 —→-", "4:1 \u00A0→ "}},
    {"what the file cannot hold, in a heading too",
     "Умножение × деление\n№1\n1+1=2\n",
     "Умножение * деление\n№1\n1+1=2\n",
     {"1:11 ×→*"}},
    {"dashes and blanks outside the questions stay",
     "Вычитание – до десяти\u00A0\n№1\n5-1=4 – верно\n\n7–1=6\n",
     "Вычитание – до десяти\u00A0\n№1\n5-1=4 – верно\n\n7–1=6\n",
     {}},
    {"CR LF ends are kept", "№1\r\n3×4=\r\n", "№1\r\n3*4=\r\n", {"2:2 ×→*"}},
    {"columns count characters", "№1\nпять×2=\n", "№1\nпять*2=\n", {"2:5 ×→*"}},
};

class TTyped : public testing::TestWithParam<TTypedCase> {};

TEST_P(TTyped, MapsWhatFixWouldAndSaysWhere) {
    const TTypedCase& c = GetParam();
    const TTypedText typed = MapTypedText(c.typed);
    EXPECT_EQ(typed.text, c.mapped);
    std::vector<std::string> changes;
    for (const TTypedChange& change : typed.changes) {
        changes.push_back(std::to_string(change.line) + ":" + std::to_string(change.column) + " " +
                          change.from + "→" + change.to);
        EXPECT_NE(change.text.find(change.to == " " ? "пробел" : change.from), std::string::npos);
    }
    EXPECT_EQ(changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TTyped, testing::ValuesIn(kTypedCases), CaseName<TTypedCase>);

// What the window saves after mapping, the fixes leave as it is.
TEST(TypedTextTest, MappedTextNeedsNoSignFix) {
    for (const TTypedCase& c : kTypedCases) {
        EXPECT_TRUE(MapTypedText(MapTypedText(c.typed).text).changes.empty()) << c.name;
    }
}

} // namespace
