/*
 * Feeds FixTaskFile whole files as byte strings and checks the three things it gives back: the new
 * bytes, the list of fixes and the list of what could not be fixed. Each expected message is
 * spelled out in full, by constants or by small helpers that rebuild the Russian sentence, and
 * Shown turns the returned entries into the same kind of text so that two plain string lists are
 * compared. A table drives most of the checks and is run through a second time to show that fixing
 * a fixed file changes nothing. Messages about fixes count lines in the fixed file, while messages
 * about what is unfixed point into the file as it stays.
 */
#include "tools/check/TaskFileFix.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TLines = std::vector<std::string>;

// CP1251 bytes of the texts that the cases need: "№", "Сложение", an en dash, an em dash, a
// non-breaking space.
#define MARK "\xB9"
// These are macros and not constants so that the preprocessor can put them beside other literals,
// which the compiler then joins. Escapes are read before the joining, so MARK "1" is the byte 0xB9
// followed by the digit 1. Written as one literal, the hex escape would take the digit in as well
// and no longer fit a char. The same rule is why some literals below are split in front of a
// digit.
#define HEADING "\xD1\xEB\xEE\xE6\xE5\xED\xE8\xE5"
#define EN_DASH "\x96"
#define EM_DASH "\x97"
#define NBSP "\xA0"
#define CTRL_Z "\x1A"

const std::string kUtf8 = "0: файл был сохранён не в той кодировке, которую читает программа (в "
                          "UTF-8): пересохранён в её кодировке";
// Expected in place of kUtf8, never beside it, when the UTF-8 input starts with the bytes EF BB
// BF. They are gone from the output even when everything behind them is ASCII.
const std::string kUtf8Marked =
    "0: файл был сохранён не в той кодировке, которую читает программа (в UTF-8 с невидимой меткой "
    "в начале): пересохранён в её кодировке";
// Expected after kUtf8 when both apply: the encoding is reported first, then the line ends, then
// the fixes of single lines.
const std::string kCrOnly =
    "0: концы строк были записаны так, как их писали старые компьютеры Mac, и программа читала "
    "весь файл как одну строку: концы строк записаны заново, как в Windows";

std::string Inserted(int line, const std::string& marker) {
    return std::to_string(line) + ": вставлена пустая строка перед меткой «" + marker +
           "»: без неё программа читала метку как ещё один вопрос раздела выше";
}

// from is the sign as UTF-8 even when the input held it as a CP1251 byte: an input byte 0x96 is
// still reported as «–».
std::string Replaced(int line, const std::string& from, const std::string& name,
                     const std::string& to) {
    // With the arguments 2, "×", "знак умножения" and "*" this gives "2: вместо «×» (знак
    // умножения) теперь «*»".
    return std::to_string(line) + ": вместо «" + from + "» (" + name + ") теперь «" + to + "»";
}

// what names the kinds of blanks taken out at one place, joined by a comma when there are two: a
// blank and a non-breaking space before "=" make one message, not two. Blanks that the program
// skips are not named, so of a blank and a tab behind the sign only the tab is.
std::string Removed(int line, const std::string& place, const std::string& what) {
    return std::to_string(line) + ": " + place + " убрано лишнее: " + what;
}

// sign: what stood for "№"; empty when only blanks were wrong.
std::string Mended(int line, const std::string& from, const std::string& marker,
                   const std::string& sign = "") {
    // from is the whole line as it was, with a tab drawn as ␉ so that it can be seen in the
    // message. The ending depends on sign: "№ 1" has the right sign and gets the sentence about
    // nothing else in the line, while "N2" with the sign "N" gets the one that tells to write «№».
    return std::to_string(line) + ": строка «" + from + "» стала меткой «" + marker + "»: " +
           (sign.empty() ? "программа узнаёт метку, только когда в строке нет ничего, кроме двух "
                           "её знаков"
                         : "метку уровня пишут знаком «№», а не «" + sign + "»");
}

// Keeps the order of the entries, so a comparison with its result also checks the order in which
// they are reported. It serves both lists of a TTaskFileFix.
TLines Shown(const std::vector<TFix>& fixes) {
    TLines shown;
    for (const TFix& fix : fixes) {
        shown.push_back(std::to_string(fix.line) +
                        (fix.column > 0 ? ":" + std::to_string(fix.column) : "") + ": " + fix.text);
    }
    return shown;
}

// One file, what must come out of it and what must be said about it. In the cases that list
// something unfixed, the output equals the input and the fixes are empty, even where the file also
// holds a blank that would otherwise be removed: a file is fixed as a whole or left alone.
struct TFixCase {
    const char* name;
    // The literal decides the encoding: Russian letters and "№" typed directly are UTF-8 bytes,
    // while MARK, HEADING and the other macros are CP1251 bytes. Mixing the two in one input makes
    // a different case from the one meant.
    std::string input;
    // CP1251 whenever the file could be converted. Line ends keep their kind, LF or CR LF, except
    // for a file with CR ends only, which comes out with CR LF.
    std::string output;
    TLines fixes;
    // Empty by default, so that the many cases without such characters can leave it out.
    TLines unfixed = {};
};

const TFixCase kFixCases[] = {
    // What the program reads well stays byte for byte.
    {"clean file",
     MARK "1\r\n 2+ 3=5\r\n\r\n" MARK "2\r\n4:2=\r\n",
     MARK "1\r\n 2+ 3=5\r\n\r\n" MARK "2\r\n4:2=\r\n",
     {}},
    {"empty file", "", "", {}},
    {"ASCII without a marker", "1+1=\r\n", "1+1=\r\n", {}},
    {"LF ends and a last line without its end", MARK "1\n1+1=\n2+1=", MARK "1\n1+1=\n2+1=", {}},

    // Encodings.
    {"UTF-8", "№1\r\n1+1=2\r\n", MARK "1\r\n1+1=2\r\n", {kUtf8}},
    {"UTF-8 with a byte-order mark",
     "\xEF\xBB\xBFСложение\r\n№1\r\n1+1=\r\n",
     HEADING "\r\n" MARK "1\r\n1+1=\r\n",
     {kUtf8Marked}},
    {"byte-order mark before ASCII",
     "\xEF\xBB\xBF"
     "1+1=\r\n",
     "1+1=\r\n",
     {kUtf8Marked}},
    {"UTF-8 en dash and em dash stay in a heading",
     "– Сложение —\n№1\n1+1=\n",
     EN_DASH " " HEADING " " EM_DASH "\n" MARK "1\n1+1=\n",
     {kUtf8}},

    // Signs the program does not know, in questions.
    {"multiplication sign",
     "№1\n3×4=12\n",
     MARK "1\n3*4=12\n",
     {kUtf8, Replaced(2, "×", "знак умножения", "*")}},
    {"division sign",
     "№1\r\n8÷2=\r\n",
     MARK "1\r\n8:2=\r\n",
     {kUtf8, Replaced(2, "÷", "знак деления", ":")}},
    {"minus sign",
     "№1\r\n5−3=\r\n",
     MARK "1\r\n5-3=\r\n",
     {kUtf8, Replaced(2, "−", "знак минуса", "-")}},
    {"en dash in CP1251",
     MARK "1\r\n5" EN_DASH "3=2\r\n",
     MARK "1\r\n5-3=2\r\n",
     {Replaced(2, "–", "среднее тире", "-")}},
    {"em dash in CP1251",
     MARK "1\r\n5" EM_DASH "3=\r\n",
     MARK "1\r\n5-3=\r\n",
     {Replaced(2, "—", "длинное тире", "-")}},
    {"dashes behind the \"=\" stay",
     MARK "1\r\n5" EN_DASH "3=2 " EN_DASH " ok\r\n",
     MARK "1\r\n5-3=2 " EN_DASH " ok\r\n",
     {Replaced(2, "–", "среднее тире", "-")}},
    {"dashes in a heading stay",
     EN_DASH "1\r\n" MARK "1\r\n1+1=\r\n",
     EN_DASH "1\r\n" MARK "1\r\n1+1=\r\n",
     {}},
    {"multiplication sign outside a section, which CP1251 cannot hold",
     "Умножение ×\r\n№1\r\n2*2=\r\n",
     "\xD3\xEC\xED\xEE\xE6\xE5\xED\xE8\xE5 *\r\n" MARK "1\r\n2*2=\r\n",
     {kUtf8, Replaced(1, "×", "знак умножения", "*")}},
    {"the section's sign is taken after the fix",
     MARK "1\r\n5" EN_DASH "3=\r\n4 -1=\r\n",
     MARK "1\r\n5-3=\r\n4-1=\r\n",
     {Replaced(2, "–", "среднее тире", "-"), Removed(3, "перед знаком «-»", "пробел")}},

    // Blanks, tabs and non-breaking spaces where the program does not skip them.
    {"blanks around the sign and before \"=\"",
     MARK "1\r\n5 + 3 =8\r\n",
     MARK "1\r\n5+ 3=8\r\n",
     {Removed(2, "перед знаком «+»", "пробел"), Removed(2, "перед «=»", "пробел")}},
    {"blanks before the digits stay", MARK "1\r\n  5+  3=\r\n", MARK "1\r\n  5+  3=\r\n", {}},
    {"tabs wherever they stand",
     MARK "1\r\n\t5\t+ \t3\t=\r\n",
     MARK "1\r\n5+ 3=\r\n",
     {Removed(2, "перед первым числом", "табуляция"), Removed(2, "перед знаком «+»", "табуляция"),
      Removed(2, "после знака «+»", "табуляция"), Removed(2, "перед «=»", "табуляция")}},
    {"non-breaking spaces",
     MARK "1\r\n5" NBSP "+" NBSP "3 " NBSP "=\r\n",
     MARK "1\r\n5+3=\r\n",
     {Removed(2, "перед знаком «+»", "неразрывный пробел"),
      Removed(2, "после знака «+»", "неразрывный пробел"),
      Removed(2, "перед «=»", "пробел, неразрывный пробел")}},
    {"UTF-8 non-breaking space",
     "№1\r\n7 :\u00A07=\r\n",
     MARK "1\r\n7:7=\r\n",
     {kUtf8, Removed(2, "перед знаком «:»", "пробел"),
      Removed(2, "после знака «:»", "неразрывный пробел")}},
    {"a blank inside a number stays", MARK "1\r\n1 2+3=\r\n", MARK "1\r\n1 2+3=\r\n", {}},
    {"a line of blanks stays",
     MARK "1\r\n1+1=\r\n \t" NBSP "\r\n",
     MARK "1\r\n1+1=\r\n \t" NBSP "\r\n",
     {}},
    {"blanks after the \"=\" stay", MARK "1\r\n1+1= 2 \r\n", MARK "1\r\n1+1= 2 \r\n", {}},
    {"no blank fix without the section's sign",
     MARK "1\r\n3x4=\r\n5 *2=\r\n",
     MARK "1\r\n3x4=\r\n5 *2=\r\n",
     {}},
    {"no blank fix when \"=\" comes before the sign",
     MARK "1\r\n1+1=\r\n5 =+2\r\n",
     MARK "1\r\n1+1=\r\n5 =+2\r\n",
     {}},

    // Only questions of a section, never markers, headings or lines the program does not read.
    {"a mended marker opens its section",
     MARK "1 \r\n5 +3=\r\n",
     MARK "1\r\n5+3=\r\n",
     {Mended(1, "№1 ", "№1"), Removed(2, "перед знаком «+»", "пробел")}},
    {"a heading stays", "5 + 3 =\r\n" MARK "1\r\n1+1=\r\n", "5 + 3 =\r\n" MARK "1\r\n1+1=\r\n", {}},
    {"lines after the section's end stay",
     MARK "1\r\n1+1=\r\n\r\n5 + 3 =\r\n",
     MARK "1\r\n1+1=\r\n\r\n5 + 3 =\r\n",
     {}},
    {"a second marker of a level opens no section",
     MARK "1\r\n1+1=\r\n\r\n" MARK "1\r\n2 +2=\r\n",
     MARK "1\r\n1+1=\r\n\r\n" MARK "1\r\n2 +2=\r\n",
     {}},
    {"markers 4 and on are no markers", MARK "4\r\n2 +2=\r\n", MARK "4\r\n2 +2=\r\n", {}},
    {"a marker inside a marker's section takes its lines",
     MARK "1\r\n" MARK "2\r\n5 +3=\r\n",
     MARK "1\r\n" MARK "2\r\n5+3=\r\n",
     {Removed(3, "перед знаком «+»", "пробел")}},

    // A marker directly behind a question.
    {"marker after a question",
     MARK "1\r\n1+1=\r\n" MARK "2\r\n2+2=\r\n",
     MARK "1\r\n1+1=\r\n\r\n" MARK "2\r\n2+2=\r\n",
     {Inserted(3, "№2")}},
    {"marker after a question with LF ends",
     MARK "3\n1+1=\n" MARK "1\n2+2=\n",
     MARK "3\n1+1=\n\n" MARK "1\n2+2=\n",
     {Inserted(3, "№1")}},
    {"two markers after questions, lines counted in the fixed file",
     MARK "1\r\n1+1=\r\n" MARK "2\r\n2+2=\r\n" MARK "3\r\n3 +3=\r\n",
     MARK "1\r\n1+1=\r\n\r\n" MARK "2\r\n2+2=\r\n\r\n" MARK "3\r\n3+3=\r\n",
     {Inserted(3, "№2"), Inserted(6, "№3"), Removed(8, "перед знаком «+»", "пробел")}},
    {"the same level's marker again after a question",
     MARK "1\r\n1+1=\r\n" MARK "1\r\n2+2=\r\n",
     MARK "1\r\n1+1=\r\n\r\n" MARK "1\r\n2+2=\r\n",
     {Inserted(3, "№1")}},
    {"marker after a marker",
     MARK "1\r\n" MARK "2\r\n2+2=\r\n",
     MARK "1\r\n" MARK "2\r\n2+2=\r\n",
     {}},
    {"marker after a heading",
     HEADING "\r\n" MARK "1\r\n1+1=\r\n",
     HEADING "\r\n" MARK "1\r\n1+1=\r\n",
     {}},

    // Line ends.
    {"CR-only ends",
     MARK "1\r1+1=\r\r" MARK "2\r2 +2=\r",
     MARK "1\r\n1+1=\r\n\r\n" MARK "2\r\n2+2=\r\n",
     {kCrOnly, Removed(5, "перед знаком «+»", "пробел")}},
    {"UTF-8 with CR-only ends",
     "№1\r1 +1=\r",
     MARK "1\r\n1+1=\r\n",
     {kUtf8, kCrOnly, Removed(2, "перед знаком «+»", "пробел")}},
    {"CRs at the very end only", MARK "1 1+1=\r\r", MARK "1 1+1=\r\r", {}},
    {"a CR inside a line of an LF file stays",
     MARK "1\r\n5 +3\r=\r\n",
     MARK "1\r\n5 +3\r=\r\n",
     {}},

    // Ctrl-Z: the rest of the physical line is kept, and lines count as the program counts them.
    {"text behind a Ctrl-Z stays",
     MARK "1\r\n5 +3=" CTRL_Z "7 " EN_DASH " 2\r\n",
     MARK "1\r\n5+3=" CTRL_Z "7 " EN_DASH " 2\r\n",
     {Removed(2, "перед знаком «+»", "пробел")}},
    {"two Ctrl-Z make an empty line that ends the section",
     MARK "1\r\n1+1=" CTRL_Z "x" CTRL_Z "y\r\n" MARK "2\r\n2 +2=\r\n",
     MARK "1\r\n1+1=" CTRL_Z "x" CTRL_Z "y\r\n" MARK "2\r\n2+2=\r\n",
     {Removed(5, "перед знаком «+»", "пробел")}},

    // Markers that the checker names as meant: mended where the level has no marker of its own.
    {"marker with a blank inside",
     MARK " 1\r\n1+1=\r\n",
     MARK "1\r\n1+1=\r\n",
     {Mended(1, "№ 1", "№1")}},
    {"marker with a blank behind it",
     MARK "3 \r\n1+1=\r\n",
     MARK "3\r\n1+1=\r\n",
     {Mended(1, "№3 ", "№3")}},
    {"marker after a tab",
     "\t" MARK "2\r\n1+1=\r\n",
     MARK "2\r\n1+1=\r\n",
     {Mended(1, "␉№2", "№2")}},
    {"Latin N for the sign", "N2\r\n1+1=\r\n", MARK "2\r\n1+1=\r\n", {Mended(1, "N2", "№2", "N")}},
    {"No and a blank", "No 1\r\n1+1=\r\n", MARK "1\r\n1+1=\r\n", {Mended(1, "No 1", "№1", "No")}},
    {"hash",
     HEADING "\r\n#3\r\n1+1=\r\n",
     HEADING "\r\n" MARK "3\r\n1+1=\r\n",
     {Mended(2, "#3", "№3", "#")}},
    {"only the first look-alike of a level",
     "N1\r\n1+1=\r\n\r\n" MARK " 1\r\n2+2=\r\n",
     MARK "1\r\n1+1=\r\n\r\n" MARK " 1\r\n2+2=\r\n",
     {Mended(1, "N1", "№1", "N")}},
    {"look-alike right after a question",
     MARK "1\r\n1+1=\r\nN2\r\n2+2=\r\n",
     MARK "1\r\n1+1=\r\n\r\n" MARK "2\r\n2+2=\r\n",
     {Inserted(3, "№2"), Mended(4, "N2", "№2", "N")}},
    {"look-alike of a level that has its marker",
     MARK " 2\r\n1+1=\r\n\r\n" MARK "2\r\n2+2=\r\n",
     MARK " 2\r\n1+1=\r\n\r\n" MARK "2\r\n2+2=\r\n",
     {}},
    {"lines that are no look-alike",
     MARK "4\r\nN 12\r\nn1\r\n" MARK "1.\r\nNo. 1\r\n" MARK "\r\n1\r\n",
     MARK "4\r\nN 12\r\nn1\r\n" MARK "1.\r\nNo. 1\r\n" MARK "\r\n1\r\n",
     {}},

    // What cannot be fixed leaves the file as it was.
    {"a character CP1251 cannot hold",
     "№1\r\n1 +1=2 ½\r\n",
     "№1\r\n1 +1=2 ½\r\n",
     {},
     {"2:8: знак «½» программа не прочтёт: замените его русскими или латинскими буквами, цифрами, "
      "знаками «+», «-», «*», «:», «=»; пока он в файле, файл не исправлен"}},
    {"a character named where it stands in the file, which stays",
     "№1\r\n1 +1=2\r\n№2\r\n2×2= ½\r\n",
     "№1\r\n1 +1=2\r\n№2\r\n2×2= ½\r\n",
     {},
     {"4:6: знак «½» программа не прочтёт: замените его русскими или латинскими буквами, "
      "цифрами, знаками «+», «-», «*», «:», «=»; пока он в файле, файл не исправлен"}},
    {"lookalikes are named with what to write",
     "№1\r\n2∗3=\r\n4\u200B+1=\r\n",
     "№1\r\n2∗3=\r\n4\u200B+1=\r\n",
     {},
     {"2:2: знак «∗» программа не прочтёт: напишите вместо него «*»; пока он в файле, файл не "
      "исправлен",
      "3:2: невидимый знак «пробел нулевой ширины» программа не прочтёт: уберите его; пока он в "
      "файле, файл не исправлен"}},
    {"a byte-order mark before CP1251",
     "\xEF\xBB\xBF" MARK "1\r\n",
     "\xEF\xBB\xBF" MARK "1\r\n",
     {},
     {"0: файл начинается как файл в кодировке UTF-8, но дальше в нём другая кодировка, и неясно, "
      "какие в нём буквы: пересохраните его в редакторе в кодировке «Кириллица (Windows)» (в "
      "Блокноте — «ANSI»)"}},
};

class TFixTest : public testing::TestWithParam<TFixCase> {};

// Uses EXPECT throughout, so one run shows wrong bytes and wrong messages together.
TEST_P(TFixTest, FixesBytesAndSaysWhere) {
    const TFixCase& c = GetParam();
    const TTaskFileFix fixed = FixTaskFile(c.input);
    EXPECT_EQ(fixed.bytes, c.output);
    EXPECT_EQ(Shown(fixed.fixes), c.fixes);
    EXPECT_EQ(Shown(fixed.unfixed), c.unfixed);
}

INSTANTIATE_TEST_SUITE_P(Cases, TFixTest, testing::ValuesIn(kFixCases), CaseName<TFixCase>);

// A heading of every byte from 0x80 up comes back unchanged when a question beside it is fixed:
// the CP1251 round trip loses nothing, 0x98 (which CP1251 leaves unassigned) included.
TEST(FixTest, KeepsEveryCp1251ByteOutsideTheFix) {
    std::string heading;
    // The first byte, 0x80, cannot start a character in UTF-8, so the input is not valid UTF-8.
    // The range also takes in the dashes 0x96 and 0x97 and the non-breaking space 0xA0, which
    // would be changed in a question but must stay in a heading.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        heading += static_cast<char>(byte);
    }
    const TTaskFileFix fixed = FixTaskFile(heading + "\r\n" MARK "1\r\n5 +3=\r\n");
    EXPECT_EQ(fixed.bytes, heading + "\r\n" MARK "1\r\n5+3=\r\n");
    EXPECT_EQ(Shown(fixed.fixes), TLines{Removed(3, "перед знаком «+»", "пробел")});
}

// A file full of characters that CP1251 cannot hold names its first twenty, with their lines.
TEST(FixTest, NamesTheFirstCharactersCp1251CannotHold) {
    std::string text = "№1\n";
    for (int i = 0; i < 22; ++i) {
        text += "1+1=2 🙂\n";
    }
    const TTaskFileFix fixed = FixTaskFile(text);
    EXPECT_EQ(fixed.bytes, text);
    // Twenty named characters and one closing entry for the rest. It is an ASSERT because the
    // lines below index into the list.
    ASSERT_EQ(fixed.unfixed.size(), 21u);
    EXPECT_EQ(fixed.unfixed[0].line, 2);
    EXPECT_EQ(fixed.unfixed[19].line, 21);
    // The closing entry belongs to no line, hence the 0, and counts only the characters not named:
    // 22 - 20 = 2.
    EXPECT_EQ(Shown({fixed.unfixed.back()}), TLines{"0: и ещё таких знаков: 2"});
}

// A fixed file needs no second fix.
TEST(FixTest, FixedFileStaysAsItIs) {
    // Includes the cases that cannot be fixed; their bytes come back unchanged, so the second run
    // must also report no fixes. Their unfixed messages do appear again, which is why that list is
    // not compared.
    for (const TFixCase& c : kFixCases) {
        const std::string once = FixTaskFile(c.input).bytes;
        const TTaskFileFix twice = FixTaskFile(once);
        EXPECT_EQ(twice.bytes, once) << c.name;
        // The bytes alone are not enough: a second run could report a fix and still write the same
        // bytes.
        EXPECT_EQ(Shown(twice.fixes), TLines{}) << c.name;
    }
}

} // namespace
