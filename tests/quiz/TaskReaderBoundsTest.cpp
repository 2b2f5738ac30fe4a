// The reader on files that no teacher writes but an attacker or an accident may leave: special
// files, kernel files, lines far past any question, holes of gigabytes.
#include "CaseName.h"
#include "MemoryUse.h"
#include "Watchdog.h"
#include "quiz/Errors.h"
#include "quiz/TaskReader.h"
#include "tests/support/BrokenFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kMiB = 1024 * 1024;
constexpr unsigned kWatchdogSeconds = 20;

std::string ErrorOfOpen(TTaskReader& reader, const std::string& path) {
    try {
        reader.Open(path);
    } catch (const TTaskFileError& error) {
        return error.Message();
    }
    return "opened";
}

void MakeSocket(const fs::path& path) {
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(listening);
}

struct TSpecialCase {
    const char* name;
    TBrokenFile kind; // Missing stands for a socket, which BreakFile does not make
};

const TSpecialCase kSpecialCases[] = {
    {"FIFO without a writer", TBrokenFile::Fifo},
    {"folder", TBrokenFile::Folder},
    {"link to a device", TBrokenFile::DeviceLink},
    {"socket", TBrokenFile::Missing},
};

class TSpecialFileTest : public testing::TestWithParam<TSpecialCase> {};

// Start tests that the task file is a regular file, but another kind of file may take its place
// before the open.
TEST_P(TSpecialFileTest, IsRefusedAtTheOpen) {
    const TSpecialCase& c = GetParam();
    TTempFolder folder;
    const fs::path path = folder.Path() / "slog.plv";
    if (c.kind == TBrokenFile::Missing) {
        MakeSocket(path);
    } else {
        BreakFile(path, c.kind, "1+1=\n");
    }
    const TWatchdog watchdog(kWatchdogSeconds);
    TTaskReader reader;
    EXPECT_EQ(ErrorOfOpen(reader, "slog.plv"),
              "Cannot open file \"" + path.lexically_normal().string() + "\". Not a regular file");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.FindSection('1'));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TSpecialFileTest, testing::ValuesIn(kSpecialCases),
                         CaseName<TSpecialCase>);

// The kernel's files say they are empty and then read on without end: pagemap holds hundreds of
// gigabytes without a line end.
TEST(TaskReaderBoundsTest, KernelFileReadsAsTheEmptyFileItSaysItIs) {
    const TWatchdog watchdog(kWatchdogSeconds);
    TTaskReader reader;
    reader.Open("/proc/self/pagemap");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.FindSection('1'));
    EXPECT_EQ(reader.NextLine(), "");
}

// A hole reads as NUL bytes: one line of gigabytes, of which the limit is held and the rest
// passed over.
TEST(TaskReaderBoundsTest, HoleOfGigabytesIsOneCutLine) {
    TTempFolder folder;
    BreakFile(folder.Path() / "slog.plv", TBrokenFile::Oversized,
              "\xB9"
              "1\n1+1=\n");
    const TWatchdog watchdog(kWatchdogSeconds);
    TTaskReader reader;
    reader.Open("slog.plv");
    EXPECT_FALSE(reader.FindSection('2'));
    EXPECT_TRUE(reader.AtEnd());

    reader.Open("slog.plv");
    ASSERT_TRUE(reader.FindSection('1'));
    EXPECT_EQ(reader.NextLine(), "1+1=");
    EXPECT_FALSE(reader.LineCut());
    EXPECT_EQ(reader.NextLine(), std::string(kMaxLineBytes, '\0'));
    EXPECT_TRUE(reader.LineCut());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.NextLine(), "");
    EXPECT_FALSE(reader.LineCut());
}

// What the watch is told of the hole: its NUL bytes, fewer than the hole holds but some, after
// the file's own bytes.
TEST(TaskReaderBoundsTest, WatchSeesAHoleShortenedNeverToNone) {
    TTempFolder folder;
    const std::string head = "\xB9"
                             "1\n1+1=\n";
    BreakFile(folder.Path() / "slog.plv", TBrokenFile::Oversized, head);
    const TWatchdog watchdog(kWatchdogSeconds);
    TTaskReader reader;
    std::string seenHead;
    std::uintmax_t zeros = 0;
    bool zeroThenText = false;
    reader.WatchBlocks([&](std::string_view bytes) {
        for (const char byte : bytes) {
            if (byte == '\0') {
                ++zeros;
            } else if (zeros > 0) {
                zeroThenText = true;
            } else {
                seenHead += byte;
            }
        }
    });
    reader.Open("slog.plv");
    while (!reader.AtEnd()) {
        reader.NextLine();
    }
    EXPECT_EQ(seenHead, head);
    EXPECT_FALSE(zeroThenText);
    EXPECT_GT(zeros, 0u);
    EXPECT_LT(zeros, kOversizedBytes - head.size());
}

struct TCutLine {
    std::string text;
    bool cut;
};

struct TLimitCase {
    const char* name;
    std::string bytes;
    std::vector<TCutLine> lines;
};

// With a limit of 8 bytes; the line rules hold as ever, and the rest of a cut line is passed
// over by them too.
const TLimitCase kLimitCases[] = {
    {"a line of the limit", "12345678\nx", {{"12345678", false}, {"x", false}}},
    {"one byte more", "123456789\nx", {{"12345678", true}, {"x", false}}},
    {"CRs do not count", "1\r2\r3\r4\r5\r6\r7\r8\r\nx", {{"12345678", false}, {"x", false}}},
    {"bytes of the file, not of UTF-8",
     "\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0",
     {{"АААААААА", true}}},
    {"Ctrl-Z past the limit",
     "123456789\x1A"
     "abc\nx",
     {{"12345678", true}, {"x", false}}},
    {"a further Ctrl-Z past the limit",
     "123456789\x1A"
     "a\x1A"
     "b\nx",
     {{"12345678", true}, {"", false}, {"x", false}}},
    {"Ctrl-Z within the limit",
     "1234\x1A"
     "56789\nx",
     {{"1234", false}, {"x", false}}},
    {"cut across blocks",
     std::string(3 * kBlock, 'q') + "\r\nz",
     {{"qqqqqqqq", true}, {"z", false}}},
    {"cut last line", "123456789", {{"12345678", true}}},
};

class TLimitTest : public testing::TestWithParam<TLimitCase> {};

TEST_P(TLimitTest, HoldsTheLimitAndReadsOnAtTheNextLine) {
    const TLimitCase& c = GetParam();
    TTempFolder folder;
    folder.Write("task.plv", c.bytes);
    TTaskReader reader(8);
    reader.Open("task.plv");
    for (const TCutLine& line : c.lines) {
        EXPECT_EQ(reader.NextLine(), line.text);
        EXPECT_EQ(reader.LineCut(), line.cut) << line.text;
    }
    EXPECT_TRUE(reader.AtEnd());
}

TEST_P(TLimitTest, HoldsTheLimitInTheFilesBytesToo) {
    const TLimitCase& c = GetParam();
    TTaskReader reader(8);
    reader.OpenBytes(c.bytes);
    std::string_view bytes;
    std::string text;
    for (const TCutLine& line : c.lines) {
        EXPECT_TRUE(reader.NextBytes(bytes));
        EXPECT_LE(bytes.size(), 8u);
        reader.Decode(bytes, text);
        EXPECT_EQ(text, line.text);
        EXPECT_EQ(reader.LineCut(), line.cut) << line.text;
    }
    EXPECT_TRUE(reader.AtEnd());
}

INSTANTIATE_TEST_SUITE_P(Lines, TLimitTest, testing::ValuesIn(kLimitCases), CaseName<TLimitCase>);

// A search holds no line that cannot be the marker, also one that begins like it.
TEST(TaskReaderBoundsTest, SearchPassesOverAMarkerLikeLineOfAnyLength) {
    TTempFolder folder;
    folder.Write("task.plv", "\xB9" + std::string(3 * kBlock, '2') +
                                 "\n\xB9"
                                 "2\n5+5=\n");
    TTaskReader reader(8);
    reader.Open("task.plv");
    EXPECT_TRUE(reader.FindSection('2'));
    EXPECT_EQ(reader.NextLine(), "5+5=");
    EXPECT_FALSE(reader.LineCut());
}

struct TLongLineCase {
    const char* name;
    char byte;
    std::size_t count; // of byte, the whole line
    std::size_t held;  // bytes of UTF-8 held
    bool cut;
};

const TLongLineCase kLongLineCases[] = {
    {"ASCII line past the limit", '7', kMaxLineBytes + 48 * kMiB, kMaxLineBytes, true},
    {"CP1251 line of the limit", '\xC0', kMaxLineBytes, 2 * kMaxLineBytes, false},
};

class TLongLineTest : public testing::TestWithParam<TLongLineCase> {};

// The line is held in about its own size, and given back once it is dropped.
TEST_P(TLongLineTest, IsHeldInItsOwnSizeAndGivenBack) {
    const TLongLineCase& c = GetParam();
    TTempFolder folder;
    folder.Write("task.plv", "\xB9"
                             "1\n" +
                                 std::string(c.count, c.byte) + "\r\n2+2=\n");
    const TMemoryUse use = MeasureInChild([&] {
        TTaskReader reader;
        reader.Open("task.plv");
        reader.FindSection('1');
        std::string line = reader.NextLine();
        const bool cut = reader.LineCut();
        if (line.size() != c.held || cut != c.cut) {
            return "held " + std::to_string(line.size()) + (cut ? ", cut" : "");
        }
        std::string().swap(line);
        const std::string next = reader.NextLine();
        return next + (reader.LineCut() ? ", cut" : "");
    });
    EXPECT_EQ(use.outcome, "2+2=");
    if (!kMemoryMeasurable) {
        GTEST_SKIP() << "resident sizes mean nothing under AddressSanitizer";
    }
    EXPECT_LE(use.peak, static_cast<std::int64_t>(c.held * 11 / 10 + 4 * kMiB));
    EXPECT_LE(use.after, static_cast<std::int64_t>(4 * kMiB));
}

INSTANTIATE_TEST_SUITE_P(Lines, TLongLineTest, testing::ValuesIn(kLongLineCases),
                         CaseName<TLongLineCase>);

struct TSearchCase {
    const char* name;
    std::string head; // of the long line before the marker, the rest of its 64 MiB digits
};

const TSearchCase kSearchCases[] = {
    {"a long question line", "7"},
    {"a long line that begins like the marker", "\xB9"},
};

class TSearchMemoryTest : public testing::TestWithParam<TSearchCase> {};

TEST_P(TSearchMemoryTest, TakesNoMoreThanOnAShortFile) {
    TTempFolder folder;
    const std::string& head = GetParam().head;
    folder.Write("long.plv", head + std::string(64 * kMiB - head.size(), '2') +
                                 "\n\xB9"
                                 "2\n5+5=\n");
    folder.Write("short.plv", std::string(1024, '7') + "\n\xB9"
                                                       "2\n5+5=\n");
    const auto search = [](const char* path) {
        return MeasureInChild([path] {
            TTaskReader reader;
            reader.Open(path);
            return reader.FindSection('2') ? reader.NextLine() : "no marker";
        });
    };
    const TMemoryUse onShort = search("short.plv");
    const TMemoryUse onLong = search("long.plv");
    EXPECT_EQ(onShort.outcome, "5+5=");
    EXPECT_EQ(onLong.outcome, "5+5=");
    if (!kMemoryMeasurable) {
        GTEST_SKIP() << "resident sizes mean nothing under AddressSanitizer";
    }
    EXPECT_LE(onLong.peak, onShort.peak + static_cast<std::int64_t>(4 * kMiB));
}

INSTANTIATE_TEST_SUITE_P(Lines, TSearchMemoryTest, testing::ValuesIn(kSearchCases),
                         CaseName<TSearchCase>);

} // namespace
