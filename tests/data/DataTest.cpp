/*
 * Checks the data that ships with the program: the task files, the question pictures, the built-in
 * pictures and the launcher icons. Task files are read in two ways, as raw bytes to check line
 * ends, markers and empty lines, and through TTaskReader to check the questions as the quiz gets
 * them. Pictures pass through Decode, which looks at the JPEG frame marker in the bytes before
 * TPicture decodes them, and PixelAt then reads the colours. The tests share only constants and
 * open the files afresh, so they can run in any order.
 */
#include "picture/Picture.h"
#include "quiz/Boards.h"
#include "quiz/Parsing.h"
#include "quiz/Rules.h"
#include "quiz/TaskReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTop = TIKVARA_SOURCE_DIR;
const fs::path kData = kTop / "data";
const fs::path kRis = kData / "ris";

struct TTaskFileCase {
    const char* file;
    const char* sign;
};

const TTaskFileCase kTaskFiles[] = {
    {"slog.plv", "+"}, {"vuch.plv", "-"}, {"umnog.plv", "*"}, {"delen.plv", ":"}};
// Kept in rising order: one test pairs them with the sections by position, another wants the
// largest result not to fall from one to the next.
const char kLevels[] = {'1', '2', '3'};

std::string BytesOf(const fs::path& path) {
    // Binary mode keeps CR LF as it is on Windows, where text mode would turn it into LF. A file
    // that cannot be opened gives an empty string, which the callers' checks then report.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a file whose every line ends in CR LF; a lone CR or LF is a failure, since an
// editor that saved the file with other line ends has changed more than the teacher meant.
std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the last line has no CR LF: " << bytes.substr(start);
            break;
        }
        std::string line = bytes.substr(start, end - start);
        // The search has stopped at the first CR LF, so a CR or LF still in the line stands alone:
        // CR CR LF at the end leaves a line that ends in CR.
        if (line.find_first_of("\r\n") != std::string::npos) {
            ADD_FAILURE() << "a lone CR or LF in: " << line;
        }
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

// The questions of a level as the quiz reads them.
std::vector<std::string> SectionLines(const std::string& file, char level) {
    TTaskReader reader;
    reader.Open((kRis / file).string());
    if (!reader.FindSection(level)) {
        // ADD_FAILURE and an empty list, because the ASSERT macros return without a value and so
        // cannot stand in a function that returns one.
        ADD_FAILURE() << file << " has no section " << level;
        return {};
    }
    std::vector<std::string> lines;
    for (std::string line = reader.NextLine(); !line.empty(); line = reader.NextLine()) {
        lines.push_back(line);
    }
    return lines;
}

// The SOFn marker of a JPEG file: 0xC0 for baseline, 0xC2 for progressive; 0 when none is found.
int FrameMarker(const std::string& bytes) {
    // Where char is signed, a byte 0xFF would read as -1 and never equal 0xFF; going through
    // unsigned char prevents that.
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) {
        return 0;
    }
    std::size_t i = 2;
    while (i + 4 <= bytes.size() && at(i) == 0xFF) {
        const int marker = at(i + 1);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            return marker;
        }
        // The length is big-endian and counts its own two bytes but not the marker's, hence the 2:
        // a segment at 2 that begins FF E0 00 10 has length 16, and the next marker is at 20.
        i += 2 + (at(i + 2) << 8 | at(i + 3));
    }
    return 0;
}

// Ints rather than bytes, so that a failure message prints numbers and not characters.
struct TRgb {
    int r, g, b;
};

TRgb PixelAt(const TImage& image, int x, int y) {
    // Rows are bytesPerLine apart, which need not be 3 * width. Neither x nor y is checked, so
    // callers must stay inside the image, and three bytes per pixel hold for Rgb24 only.
    const std::uint8_t* row =
        image.pixels.data() + static_cast<std::size_t>(y) * image.bytesPerLine;
    return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
}

std::set<std::uint32_t> ColoursOf(const TImage& image) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const TRgb p = PixelAt(image, x, y);
            colours.insert(std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | std::uint32_t(p.b));
        }
    }
    return colours;
}

// Loads and decodes a shipped picture, which must be a baseline colour JPEG.
std::shared_ptr<const TImage> Decode(const fs::path& path) {
    EXPECT_EQ(FrameMarker(BytesOf(path)), 0xC0) << "not a baseline JPEG";
    const auto image = TPicture::Load(path.string()).Image();
    EXPECT_EQ(image->format, TImage::TFormat::Rgb24);
    return image;
}

TEST(SampleTaskFiles, HoldThreeCp1251SectionsSeparatedByEmptyLines) {
    for (const TTaskFileCase& c : kTaskFiles) {
        SCOPED_TRACE(c.file);
        const std::vector<std::string> lines = CrLfLines(BytesOf(kRis / c.file));
        // Starts with one open group, and an empty line opens the next, so three sections need two
        // empty lines. A doubled one, or one at the end of the file, adds an empty fourth group
        // and fails the count.
        std::vector<std::vector<std::string>> sections(1);
        for (const std::string& line : lines) {
            if (line.empty()) {
                sections.emplace_back();
            } else {
                sections.back().push_back(line);
            }
        }
        ASSERT_EQ(sections.size(), 3u) << "sections must be separated by exactly one empty line";
        for (std::size_t i = 0; i < sections.size(); ++i) {
            ASSERT_GE(sections[i].size(), 2u) << "section " << i + 1 << " has no questions";
            // "№" is the byte 0xB9 in CP1251; an editor saving UTF-8 would write E2 84 96.
            EXPECT_EQ(sections[i].front(), std::string("\xB9") + kLevels[i]);
            for (std::size_t q = 1; q < sections[i].size(); ++q) {
                EXPECT_EQ(sections[i][q].find('\xB9'), std::string::npos)
                    << "a marker inside a section: " << sections[i][q];
            }
        }
    }
}

TEST(SampleTaskFiles, EveryQuestionParsesAndCarriesItsResult) {
    for (const TTaskFileCase& c : kTaskFiles) {
        // Below any value that hardest can take, so level 1 passes; it starts again for every
        // file.
        int hardestBefore = -1;
        for (char level : kLevels) {
            SCOPED_TRACE(std::string(c.file) + " level " + level);
            const std::vector<std::string> questions = SectionLines(c.file, level);
            ASSERT_FALSE(questions.empty());
            EXPECT_EQ(DetectSign(questions.front()), c.sign);
            int hardest = 0;
            for (const std::string& line : questions) {
                SCOPED_TRACE(line);
                // Every line is cut at the sign of the section's first, as the quiz does.
                const auto [firstText, secondText] = OperandTexts(line, c.sign);
                const std::int32_t first = ParseInteger(firstText);
                const std::int32_t second = ParseInteger(secondText);
                // Relies on ExpressionText returning the front part of the line, so that its
                // length is where the written result begins.
                const std::string rest = line.substr(ExpressionText(line).size());
                const std::optional<std::int32_t> result = ExpectedResult(c.sign, first, second);
                // An ASSERT, as result is dereferenced below; it ends the whole test, so later
                // questions and files go unchecked in that run.
                ASSERT_TRUE(result.has_value());
                EXPECT_EQ(ParseInteger(rest), *result) << "the result written after \"=\"";

                EXPECT_TRUE(first >= 0 && first <= kOperandCells) << "first operand off the board";
                EXPECT_TRUE(second >= 0 && second <= kOperandCells)
                    << "second operand off the board";
                EXPECT_TRUE(*result >= 0 && *result <= kAnswerCells) << "result cannot be tapped";
                // Through std::string, because == on two const char* would compare addresses.
                if (std::string(c.sign) == ":") {
                    EXPECT_EQ(first % second, 0) << "a division with a remainder";
                }
                hardest = std::max(hardest, *result);
            }
            EXPECT_GE(hardest, hardestBefore) << "a level easier than the one before";
            hardestBefore = hardest;
        }
    }
}

TEST(SamplePictures, EveryQuestionOfTheLongestSectionHasItsOwnPicture) {
    std::size_t longest = 0;
    for (const TTaskFileCase& c : kTaskFiles) {
        for (char level : kLevels) {
            longest = std::max(longest, SectionLines(c.file, level).size());
        }
    }
    ASSERT_GT(longest, 0u);

    std::set<std::string> names;
    std::set<std::string> contents;
    for (std::int32_t answered = 0; answered < std::int32_t(longest); ++answered) {
        const std::string name = PictureFileFor(answered);
        SCOPED_TRACE(name);
        const fs::path path = kData / name;
        ASSERT_TRUE(fs::is_regular_file(path));
        const auto image = Decode(path);
        EXPECT_LE(image->width, kCellSide);
        EXPECT_LE(image->height, kCellSide);
        // A picture that failed to decode comes back as one flat grey.
        EXPECT_GT(ColoursOf(*image).size(), 50u);
        // Two names with the same bytes fail. A name that comes round again is left out, since its
        // bytes are already in contents and would look like a copy.
        if (names.insert(name).second) {
            EXPECT_TRUE(contents.insert(BytesOf(path)).second) << "the same as an earlier picture";
        }
    }
}

TEST(SamplePictures, PlaceholderIsAQuietLightTile) {
    const auto image = Decode(kRis / "icon.jpg");
    EXPECT_LE(image->width, kCellSide);
    EXPECT_LE(image->height, kCellSide);
    TRgb lowest{255, 255, 255}, highest{0, 0, 0};
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const TRgb p = PixelAt(*image, x, y);
            lowest = {std::min(lowest.r, p.r), std::min(lowest.g, p.g), std::min(lowest.b, p.b)};
            highest = {std::max(highest.r, p.r), std::max(highest.g, p.g),
                       std::max(highest.b, p.b)};
        }
    }
    EXPECT_GE(std::min({lowest.r, lowest.g, lowest.b}), 190);
    // Measured channel by channel: red from 200 to 235 is a spread of 35 and passes, up to 245 it
    // is 45 and fails.
    EXPECT_LE(std::max({highest.r - lowest.r, highest.g - lowest.g, highest.b - lowest.b}), 40);
}

struct TBuiltInCase {
    const char* file;
    int width, height;
    // Counted from 0 and inside width by height: Background.jpg has 491 rows, so y = 489 is the
    // last but one.
    int x, y;
    // A range test rather than one exact colour, since JPEG is lossy. A plain function pointer
    // takes only lambdas without captures.
    bool (*looksRight)(TRgb);
    const char* what;
};

TEST(BuiltInPictures, HaveTheirSizesAndColours) {
    const TBuiltInCase cases[] = {
        {"Square.jpg", 42, 42, 20, 20,
         [](TRgb p) { return p.b > 200 && p.b > p.r + 40 && p.r > 120; }, "light blue"},
        {"Background.jpg", 730, 491, 365, 2,
         [](TRgb p) { return p.b > 220 && p.g > 180 && p.r < p.b; }, "light sky blue at the top"},
        {"Background.jpg", 730, 491, 365, 489,
         [](TRgb p) { return p.r + p.g + p.b < 300 && p.b > p.r && p.b > p.g; },
         "dark greyish slate blue at the bottom"},
        {"Leaf.jpg", 32, 32, 1, 1, [](TRgb p) { return p.r > 200 && p.g > 170 && p.b < 120; },
         "yellow ground"},
        {"Leaf.jpg", 32, 32, 13, 13, [](TRgb p) { return p.g > p.r + 30 && p.g > p.b + 30; },
         "green leaf"},
    };
    for (const TBuiltInCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + c.what);
        const auto image = Decode(kTop / "windows" / "pictures" / c.file);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        const TRgb p = PixelAt(*image, c.x, c.y);
        EXPECT_TRUE(c.looksRight(p)) << "RGB " << p.r << ", " << p.g << ", " << p.b;
    }
}

TEST(LauncherIcons, AreSquarePngsOfTheirFolderSize) {
    std::set<int> sizes;
    for (const auto& entry : fs::directory_iterator(kData / "icons" / "hicolor")) {
        const std::string folder = entry.path().filename().string();
        SCOPED_TRACE(folder);
        // stoi stops at the x, so 32x32 gives 32; the name is then rebuilt from that number, which
        // catches 32x48 or a bare 32. A name that does not begin with a number makes stoi throw,
        // which fails the test.
        const int size = std::stoi(folder);
        ASSERT_EQ(folder, std::to_string(size) + "x" + std::to_string(size));
        const std::string png = BytesOf(entry.path() / "apps" / "tikvara.png");
        // Eight signature bytes, the first chunk's length and type of four each, then width at 16
        // and height at 20: all 24 bytes must be there before they are read.
        ASSERT_GE(png.size(), 24u);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        // PNG numbers are big-endian: the bytes 0, 0, 1, 0 make 256.
        auto number = [&](std::size_t at) {
            return int(std::uint8_t(png[at])) << 24 | int(std::uint8_t(png[at + 1])) << 16 |
                   int(std::uint8_t(png[at + 2])) << 8 | int(std::uint8_t(png[at + 3]));
        };
        EXPECT_EQ(number(16), size);
        EXPECT_EQ(number(20), size);
        sizes.insert(size);
    }
    EXPECT_TRUE(sizes.count(32)) << "desktops look for a 32 x 32 icon";
    EXPECT_GT(*sizes.rbegin(), 32);
}

} // namespace
