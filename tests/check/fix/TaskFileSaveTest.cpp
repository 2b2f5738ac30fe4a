/*
 * Checks the way from an editor's UTF-8 text to a task file on disk. TaskFileBytes is tried alone
 * for the encoding and the line ends, then SaveTaskFile in a temporary lessons folder, where a
 * save either replaces the file and keeps the old bytes as a version, or throws TUnencodableText
 * and leaves the folder untouched.
 */
#include "tools/check/TaskFileSave.h"
#include "CaseName.h"
#include "file/Versions.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using TNames = std::set<std::string>;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TNames Names(const fs::path& folder) {
    TNames names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class TSafeSaveTest : public testing::Test {
protected:
    fs::path Ris() const { return folder.Path() / "ris"; }

    TTempFolder folder;
};

struct TBytesCase {
    const char* name;
    std::string text;
    std::string bytes;
};

// Each kind of line end becomes CR LF, but none is added: a last line without its end stays
// without one.
const TBytesCase kBytesCases[] = {
    {"LF ends", "№1\n1+1=\n",
     "\xB9"
     "1\r\n1+1=\r\n"},
    {"CR LF ends", "№1\r\n1+1=",
     "\xB9"
     "1\r\n1+1="},
    {"CR ends", "a\rb\r", "a\r\nb\r\n"},
    {"empty lines", "\n\n", "\r\n\r\n"},
    {"characters CP1251 holds", "Сложение – ё № \u00A0",
     "\xD1\xEB\xEE\xE6\xE5\xED\xE8\xE5 \x96 \xB8 \xB9 \xA0"},
    {"U+0098, as the engine reads the byte 0x98", "\u0098", "\x98"},
};

class TTaskFileBytesTest : public testing::TestWithParam<TBytesCase> {};

TEST_P(TTaskFileBytesTest, IsCp1251WithCrLf) {
    EXPECT_EQ(TaskFileBytes(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TTaskFileBytesTest, testing::ValuesIn(kBytesCases),
                         CaseName<TBytesCase>);

TEST_F(TSafeSaveTest, TextThatCp1251CannotHoldIsNotSaved) {
    folder.Write("ris/umnog.plv", "old\r\n");
    const std::string text = "№1\r\n\r\n3×4=\n5∗2 🙂";
    try {
        SaveTaskFile(Ris() / "umnog.plv", text);
        // Without this, a save that did not throw would skip every check in the handler.
        ADD_FAILURE() << "saved";
    } catch (const TUnencodableText& error) {
        EXPECT_STREQ(error.what(), "файл не сохранён: в строке 3 знак «×» программа не прочтёт: "
                                   "напишите вместо него «*» (всего таких знаков в тексте: 3)");
        std::vector<std::string> where;
        // Offsets count bytes of the UTF-8 text, not characters, so cutting the text at each one
        // must give back the character itself.
        for (const TUnencodable& character : error.Characters()) {
            where.push_back(text.substr(character.offset, character.character.size()));
            EXPECT_EQ(where.back(), character.character);
        }
        EXPECT_EQ(where, (std::vector<std::string>{"×", "∗", "🙂"}));
    }
    EXPECT_EQ(Read(Ris() / "umnog.plv"), "old\r\n");
    // No temporary file is left in the folder either.
    EXPECT_EQ(Names(Ris()), TNames{"umnog.plv"});
}

TEST_F(TSafeSaveTest, SavesTheEditorsTextKeepingTheOldAsAVersion) {
    folder.Write("ris/umnog.plv", "\xB9"
                                  "1\n2*2=\n");
    SaveTaskFile(Ris() / "umnog.plv", "№1\n2*2=\n3*3=\n");
    EXPECT_EQ(Read(Ris() / "umnog.plv"), "\xB9"
                                         "1\r\n2*2=\r\n3*3=\r\n");
    // The version holds the old file byte for byte, with its LF ends, although the new file is
    // written with CR LF.
    const std::vector<TVersion> versions = TVersions(folder.Path()).List(Ris() / "umnog.plv");
    ASSERT_EQ(versions.size(), 1U);
    EXPECT_EQ(TVersions::Read(versions[0]), "\xB9"
                                            "1\n2*2=\n");
}

} // namespace
