// A whole run of TQuiz over a fuzzed task file and a fuzzed sequence of user events, while the
// data folder changes underneath; after every event the quiz's state, what it showed and what it
// threw are held against the rules of a run (TRecordedRun), with the task file read by a
// reference of our own.
//
// Input: the task file's bytes, then "#ops#", then one letter per event with its argument bytes:
//   o x    SelectOperation(operation caption x)    S      Start, only while Start is enabled
//   l x    SelectLevel(level caption x)            a      Answer, only while Ok is enabled
//   t x    TapTile(25 + x % 24)                    f x    PickFeedback(x odd)
//   T k m  task file k becomes kind m              P n m  picture n becomes kind m
// Every other byte is skipped. The data folder starts with the task text in all four task files
// and one valid picture as the placeholder and as 1.jpg to 12.jpg; picture n is 1.jpg to 12.jpg
// for n % 13 from 1 to 12 and the placeholder for 0, and kind m is TChangingFolder::TKind's m % 8.
#include "ChangingFolder.h"
#include "GconvPin.h"
#include "RecordedRun.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const std::string kSeparator = "#ops#";
constexpr std::size_t kMostEvents = 200;

const std::array<std::string, 8> kOperationCaptions = {
    "Сложение", "Вычитание", "Умножение", "Деление", "", "Старт", "Ok", "Д"};
const std::array<std::string, 9> kLevelCaptions = {
    "&1 уровень", "&2 уровень", "&3 уровень", "1 уровень", "&", "", "&№ уровень", "&0", "&9"};

TChangingFolder& Folder() {
    static TChangingFolder folder;
    return folder;
}

void Event(TRecordedRun& run, const std::string& ops, std::size_t& at) {
    const auto arg = [&]() -> unsigned char {
        return at < ops.size() ? static_cast<unsigned char>(ops[at++]) : 0;
    };
    const auto kind = [&] {
        return static_cast<TChangingFolder::TKind>(arg() % TChangingFolder::kKinds);
    };
    const char letter = ops[at++];
    run.Begin();
    switch (letter) {
    case 'o':
        run.SelectOperation(kOperationCaptions[arg() % kOperationCaptions.size()]);
        break;
    case 'l':
        run.SelectLevel(kLevelCaptions[arg() % kLevelCaptions.size()]);
        break;
    case 'S':
        run.Start();
        break;
    case 't':
        run.TapTile(25 + arg() % 24);
        break;
    case 'a':
        run.Answer();
        break;
    case 'f':
        run.PickFeedback(arg() % 2 == 1);
        break;
    case 'T': {
        const std::string& path =
            TChangingFolder::kTaskFiles[arg() % TChangingFolder::kTaskFiles.size()];
        Folder().ChangeTaskFile(path, kind());
        break;
    }
    case 'P': {
        const std::string path = TChangingFolder::PictureName(arg() % 13);
        Folder().ChangePicture(path, kind());
        break;
    }
    default:
        return;
    }
    run.CheckAlways();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PinCp1251Converter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find(kSeparator);
    const std::string ops = cut == std::string::npos ? "" : input.substr(cut + kSeparator.size());
    Folder().Reset(input.substr(0, cut));

    TRecordedRun run;
    std::size_t events = 0;
    for (std::size_t at = 0; at < ops.size() && events < kMostEvents; ++events) {
        Event(run, ops, at);
    }
    return 0;
}
