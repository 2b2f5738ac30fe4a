// Arbitrary bytes as a task file, read with TTaskReader and every line cut by the parsing
// operations, each result held against the plain restatement in Reference.h.
//
// Input: two bytes of shift, one byte of level, then the file. When the first byte's four low
// bits are set, the file is the rest of the input behind just under 64 KiB of filler, so that any
// of its first 256 bytes falls on the reader's first block boundary without the fuzzer having to
// grow inputs to tens of kilobytes; otherwise the file is the rest of the input as it stands.
// The first byte's four high bits choose the reader's line limit: 0 the program's own, which no
// input reaches, 1 to 7 a few bytes, 8 to 15 a few bytes around the block size, so that lines
// past the limit are cut within a block, across its boundary and in the filler.
#include "GconvPin.h"
#include "Reference.h"
#include "Require.h"
#include "quiz/Errors.h"
#include "quiz/Parsing.h"
#include "quiz/TaskReader.h"
#include "tests/support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

const TTempFolder& Scratch() {
    static const TTempFolder folder;
    return folder;
}

void CheckParseInteger(const std::string& text) {
    const auto expected = reference::ParseInteger(text);
    try {
        const std::int32_t value = ParseInteger(text);
        Require(expected.has_value(), "ParseInteger accepts a text the rules refuse");
        Require(value == *expected, "ParseInteger gives another value");
    } catch (const TConversionError& error) {
        Require(!expected.has_value(), "ParseInteger refuses a text the rules accept");
        Require(error.Message() == reference::ConversionMessage(text),
                "the conversion error's message is not the standard one");
    }
}

void CheckParsing(const std::string& line) {
    const std::string sign = DetectSign(line);
    Require(sign == reference::DetectSign(line), "DetectSign");
    Require(ExpressionText(line) == reference::ExpressionText(line), "ExpressionText");
    for (const std::string cut : {"+", "-", "*", ":", ""}) {
        const auto texts = OperandTexts(line, cut);
        Require(texts == reference::OperandTexts(line, cut), "OperandTexts");
        if (cut == sign) {
            CheckParseInteger(texts.first);
            CheckParseInteger(texts.second);
        }
    }
    CheckParseInteger(line);
}

// Of a line longer than the limit the reader holds the limit's worth of bytes.
void CheckLine(const TTaskReader& reader, const std::string& line,
               const reference::TLine& expected) {
    Require(reference::IsValidUtf8(line), "NextLine returns text that is no UTF-8");
    const bool cut = expected.bytes.size() > reader.LineLimit();
    Require(reference::EncodeCp1251(line) == expected.bytes.substr(0, reader.LineLimit()),
            "NextLine's text does not encode back to the file's bytes");
    Require(reader.LineCut() == cut, cut ? "a line past the limit is not cut" : "a line is cut");
}

// Open, then NextLine to the end and beyond, AtEnd checked before and after every line.
// Lines that lie wholly in the filler are only read, not cut: they are all alike.
void ReadWhole(const std::string& path, const std::string& file,
               const std::vector<reference::TLine>& lines, std::size_t filler, std::size_t limit) {
    TTaskReader reader(limit);
    reader.Open(path);
    Require(reader.AtEnd() == file.empty(), "AtEnd right after Open");
    for (const auto& expected : lines) {
        Require(!reader.AtEnd(), "AtEnd before the last line was read");
        const std::string line = reader.NextLine();
        CheckLine(reader, line, expected);
        Require(reader.AtEnd() == (expected.consumedTo == file.size()), "AtEnd after a line");
        if (expected.consumedTo > filler) {
            CheckParsing(line);
        }
    }
    for (int again = 0; again < 2; ++again) {
        Require(reader.AtEnd(), "AtEnd after the last line");
        Require(reader.NextLine().empty(), "NextLine past the end of the file");
    }
}

// NextBytes to the end: the file's own bytes of each line, as far as the limit, followed by a
// byte that ends a scan, and taken in turns with NextLine as the checker takes them.
void ReadWholeAsBytes(const std::string& path, const std::vector<reference::TLine>& lines,
                      std::size_t limit) {
    TTaskReader reader(limit);
    reader.Open(path);
    std::string_view bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& expected = lines[i].bytes;
        if (i % 3 == 2) {
            CheckLine(reader, reader.NextLine(), lines[i]);
            continue;
        }
        Require(reader.NextBytes(bytes), "NextBytes says the file ended before its last line");
        Require(bytes == std::string_view(expected).substr(0, limit),
                "NextBytes gives other bytes than the line's");
        const char after = bytes.data()[bytes.size()];
        Require(after == '\n' || after == '\r' || after == '\x1A' || after == '\0',
                "NextBytes's bytes are followed by a byte of text");
        Require(reader.LineCut() == (expected.size() > limit), "NextBytes's cut");
    }
    Require(!reader.NextBytes(bytes) && bytes.empty(), "NextBytes past the end of the file");
}

// The same reader opened twice, as Start does: the second Open starts again at the first byte.
void FindAndRead(const std::string& path, const std::string& file,
                 const std::vector<reference::TLine>& lines, char level, std::size_t limit) {
    TTaskReader reader(limit);
    reader.Open(path);
    if (!lines.empty()) {
        reader.NextLine();
    }
    reader.Open(path);

    const std::string marker = std::string("\xB9") + level;
    std::size_t next = 0;
    bool expected = false;
    while (next < lines.size() && !expected) {
        expected = lines[next++].bytes == marker;
    }
    Require(reader.FindSection(level) == expected, "FindSection");
    const std::size_t consumed = next == 0 ? 0 : lines[next - 1].consumedTo;
    Require(reader.AtEnd() == (consumed == file.size()), "AtEnd after FindSection");
    if (next < lines.size()) {
        const std::string line = reader.NextLine();
        CheckLine(reader, line, lines[next]);
    } else {
        Require(reader.NextLine().empty(), "NextLine after a search that read the whole file");
        Require(!reader.FindSection(level), "FindSection on an exhausted file");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PinCp1251Converter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    constexpr std::size_t kBoundary = 64 * 1024;
    const std::size_t shift = (data[0] & 15) == 15 ? kBoundary - 1 - data[1] : 0;
    const char level = static_cast<char>(data[2] & 0x7F);
    const unsigned limitChoice = data[0] >> 4;
    const std::size_t limit = limitChoice == 0  ? kMaxLineBytes
                              : limitChoice < 8 ? 3 * limitChoice
                                                : kBoundary + 4 * limitChoice - 48;
    std::string file(shift, 'a');
    file.append(reinterpret_cast<const char*>(data + 3), size - 3);

    const std::string path = (Scratch().Path() / "task.plv").string();
    Scratch().Write("task.plv", file);
    const auto lines = reference::SplitLines(file);
    ReadWhole(path, file, lines, shift, limit);
    ReadWholeAsBytes(path, lines, limit);
    FindAndRead(path, file, lines, level, limit);
    return 0;
}
