// A whole run of TQuiz over a fuzzed task file and a fuzzed sequence of user events, while the
// data folder changes underneath; after every event the quiz's state, what it showed and what it
// threw are held against the rules of a run, with the task file read by a reference of our own.
//
// Input: the task file's bytes, then "#ops#", then one letter per event with its argument bytes:
//   o x    SelectOperation(operation caption x)    S      Start, only while Start is enabled
//   l x    SelectLevel(level caption x)            a      Answer, only while Ok is enabled
//   t x    TapTile(25 + x % 24)                    f x    PickFeedback(x odd)
//   T k m  task file k becomes kind m              P n m  picture n becomes kind m
// Every other byte is skipped. The data folder starts with the task text in all four task files
// and one valid picture as the placeholder and as 1.jpg to 12.jpg; picture n is 1.jpg to 12.jpg
// for n % 13 from 1 to 12 and the placeholder for 0, and kind m is TKind's m % 8.
#include "GconvPin.h"
#include "RecordingView.h"
#include "Reference.h"
#include "Require.h"
#include "picture/Picture.h"
#include "quiz/Errors.h"
#include "quiz/Quiz.h"
#include "tests/support/BrokenFile.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kSeparator = "#ops#";
constexpr std::size_t kMostEvents = 200;

const std::array<std::string, 8> kOperationCaptions = {
    "Сложение", "Вычитание", "Умножение", "Деление", "", "Старт", "Ok", "Д"};
const std::array<std::string, 9> kLevelCaptions = {
    "&1 уровень", "&2 уровень", "&3 уровень", "1 уровень", "&", "", "&№ уровень", "&0", "&9"};
const std::array<std::string, 4> kTaskFiles = {"ris/slog.plv", "ris/vuch.plv", "ris/umnog.plv",
                                               "ris/delen.plv"};
const std::array<std::array<std::string, 8>, 2> kFeedback = {{
    {"Плохо", "Не повезло", "Не угадал", "Бывает", "Не горюй", "Неверно", "Ух-Ух", "Я опечален"},
    {"Умничка!", "Неплохо!", "Здорово!", "Отлично!", "Так держать!", "Молодец!", "Супер!",
     "Классно!"},
}};
const std::string kPlaceholder = "ris/icon.jpg";

// What a file of the data folder can be turned into between two events.
enum class TKind { Original, Missing, Folder, Empty, Truncated, ReadError, NoPermission, Foreign };
constexpr int kKinds = 8;

std::string ReadSeedPicture() {
    std::ifstream in(TIKVARA_SEED_PICTURE, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Require(!bytes.empty(), "the seed picture " TIKVARA_SEED_PICTURE " is missing");
    return bytes;
}

struct TDataFolder {
    TTempFolder scratch;
    std::string picture = ReadSeedPicture();
    std::set<std::string> touchedPictures;

    TDataFolder() {
        fs::create_directory("ris");
        for (int n = 0; n <= 12; ++n) {
            Place(PictureName(n), TKind::Original, picture, {});
        }
    }

    static std::string PictureName(int n) {
        return n == 0 ? kPlaceholder : "ris/" + std::to_string(n) + ".jpg";
    }

    // Files are replaced, never rewritten in place: the reader keeps the file it opened, as it
    // would keep a file that a teacher saves again while the program runs.
    void Place(const std::string& path, TKind kind, const std::string& original,
               const std::string& foreign) const {
        switch (kind) {
        case TKind::Original:
            scratch.Write(path, original);
            break;
        case TKind::Empty:
            scratch.Write(path, "");
            break;
        case TKind::Foreign:
            scratch.Write(path, foreign);
            break;
        case TKind::Missing:
            BreakFile(path, TBrokenFile::Missing, original);
            break;
        case TKind::Folder:
            BreakFile(path, TBrokenFile::Folder, original);
            break;
        case TKind::Truncated:
            BreakFile(path, TBrokenFile::Truncated, original);
            break;
        case TKind::ReadError:
            BreakFile(path, TBrokenFile::ReadError, original);
            break;
        case TKind::NoPermission:
            BreakFile(path, TBrokenFile::Unreadable, original);
            break;
        }
    }
};

TDataFolder& Data() {
    static TDataFolder data;
    return data;
}

bool IsFile(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

std::optional<std::string> ReadBytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? std::nullopt : std::optional<std::string>(bytes);
}

bool PictureLoads(const std::string& path) {
    try {
        TPicture::Load(path);
        return true;
    } catch (const TPictureError&) {
        return false;
    }
}

// The n-th character (0-based) of UTF-8 text, empty past its end.
std::string Character(const std::string& text, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t k = 0; at < text.size(); ++k) {
        std::size_t length = 1;
        while (at + length < text.size() &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
            ++length;
        }
        if (k == n) {
            return text.substr(at, length);
        }
        at += length;
    }
    return {};
}

std::string TaskFileFor(const std::string& caption, const std::string& kept) {
    const std::string first = Character(caption, 0);
    if (first == "С") {
        return "ris/slog.plv";
    }
    if (first == "В") {
        return "ris/vuch.plv";
    }
    if (first == "У") {
        return "ris/umnog.plv";
    }
    if (first == "Д") {
        return "ris/delen.plv";
    }
    return kept;
}

using TLoads = std::vector<std::pair<int, std::string>>;

// The loads a fill of these cells makes: every cell, or only the first when the picture fails.
struct TFill {
    TLoads loads;
    bool fails = false;
};

TFill Fill(const std::string& path, const std::vector<int>& cells) {
    TFill fill;
    const bool loads = PictureLoads(path);
    for (const int cell : cells) {
        fill.loads.emplace_back(cell, path);
        if (!loads) {
            fill.fails = true;
            break;
        }
    }
    return fill;
}

std::vector<int> OperandCells(std::int32_t first, std::int32_t second) {
    std::vector<int> cells;
    for (int i = 1; i <= 12 && i <= first; ++i) {
        cells.push_back(i);
    }
    for (int i = 1; i <= 12 && i <= second; ++i) {
        cells.push_back(12 + i);
    }
    return cells;
}

enum class TError { None, Conversion, Arithmetic, TaskFile, Picture };

struct TOutcome {
    TError error = TError::None;
    std::string message;
};

// As the work window's guard: every error a quiz operation may raise is caught and its message
// kept; anything else escapes and ends the fuzz run as a finding.
template <class F> TOutcome Guarded(F&& operation) {
    TOutcome outcome;
    try {
        operation();
    } catch (const TConversionError& error) {
        outcome = {TError::Conversion, error.what()};
    } catch (const TArithmeticError& error) {
        outcome = {TError::Arithmetic, error.what()};
    } catch (const TTaskFileError& error) {
        outcome = {TError::TaskFile, error.what()};
    } catch (const TPictureError& error) {
        outcome = {TError::Picture, error.what()};
    }
    Require(reference::IsValidUtf8(outcome.message), "an error message that is no UTF-8");
    switch (outcome.error) {
    case TError::None:
        break;
    case TError::Conversion:
        // The whole text is checked where the operand text is known; a NUL in it cuts what().
        Require(!outcome.message.empty() && outcome.message[0] == '\'', "conversion error message");
        break;
    case TError::Arithmetic:
        Require(outcome.message == "Division by zero" || outcome.message == "Integer overflow",
                "arithmetic error message");
        break;
    case TError::TaskFile:
        Require(!outcome.message.empty(), "a task file error without a message");
        break;
    case TError::Picture:
        Require(outcome.message.rfind("Cannot open file \"", 0) == 0 ||
                    reference::IsDecoderMessage(outcome.message),
                "picture error message");
        break;
    }
    return outcome;
}

// Where the quiz's reader should stand, as far as the harness can tell.
struct TReaderModel {
    enum class TState { NoFile, Known, Unknown } state = TState::NoFile;
    std::vector<std::string> lines; // decoded
    std::size_t next = 0;
};

struct TOperands {
    std::optional<std::int32_t> first;
    std::optional<std::int32_t> second;
    std::string failedText;
};

TOperands Operands(const std::string& line, const std::string& sign) {
    const auto texts = reference::OperandTexts(line, sign);
    TOperands operands;
    operands.first = reference::ParseInteger(texts.first);
    if (!operands.first) {
        operands.failedText = texts.first;
        return operands;
    }
    operands.second = reference::ParseInteger(texts.second);
    if (!operands.second) {
        operands.failedText = texts.second;
    }
    return operands;
}

class TRun {
public:
    TRun(TDataFolder& folder, const std::string& task) : folder(folder), task(task) {}
    void Event(const std::string& ops, std::size_t& at);

private:
    void SelectOperation(const std::string& caption);
    void SelectLevel(const std::string& caption);
    void Start();
    void TapTile(int cell);
    void Answer();
    void PickFeedback(bool right);
    // Checks what the next question, read at `line`, loads and shows; missingPicture is the
    // message for its missing picture, which differs between Start and Answer.
    void CheckQuestion(const TQuizState& before, const std::string& line, const TOutcome& outcome,
                       std::size_t loadsBefore, const std::string& missingPicture);
    void CheckAlways() const;

    TDataFolder& folder;
    const std::string& task;
    TRecordingView view;
    int drawn = -1;
    int draws = 0;
    int reseeds = 0;
    TQuiz quiz{view, TQuiz::TRandom{[this] { return drawn = draws++ % 8; }, [this] { ++reseeds; }}};
    bool started = false;
    TReaderModel reader;
};

void TRun::CheckAlways() const {
    const TQuizState& s = quiz.State();
    Require(s.AnsweredCount >= 0 && s.TapCount >= 0 && s.RightCount >= 0 && s.WrongCount >= 0,
            "a negative count");
    Require(s.RightCount + s.WrongCount <= s.AnsweredCount, "more judgements than answers");
    Require(s.LevelDigit.empty() || Character(s.LevelDigit, 0) == s.LevelDigit,
            "LevelDigit holds more than one character");
    if (started) {
        Require(view.Panel(TPanel::Panel7) == "Верно " + std::to_string(s.RightCount),
                "Panel7 does not show the right count");
        Require(view.Panel(TPanel::Panel8) == "Неверно " + std::to_string(s.WrongCount),
                "Panel8 does not show the wrong count");
    }
}

void TRun::SelectOperation(const std::string& caption) {
    const TQuizState before = quiz.State();
    const TOutcome outcome = Guarded([&] { quiz.SelectOperation(caption); });
    Require(outcome.error == TError::None, "SelectOperation failed");
    Require(view.Panel(TPanel::Panel4) == caption, "Panel4 does not show the operation");
    Require(quiz.State().TaskFileName == TaskFileFor(caption, before.TaskFileName),
            "SelectOperation chose another task file");
    Require(view.Loads().empty(), "SelectOperation loaded a picture");
}

void TRun::SelectLevel(const std::string& caption) {
    const TOutcome outcome = Guarded([&] { quiz.SelectLevel(caption); });
    Require(outcome.error == TError::None, "SelectLevel failed");
    Require(view.StartEnabled(), "SelectLevel left Start disabled");
    Require(quiz.State().LevelDigit == Character(caption, 1),
            "LevelDigit is not the caption's second character");
    Require(view.Loads().empty(), "SelectLevel loaded a picture");
}

void TRun::CheckQuestion(const TQuizState& before, const std::string& line, const TOutcome& outcome,
                         std::size_t loadsBefore, const std::string& missingPicture) {
    const TQuizState& s = quiz.State();
    Require(s.CurrentLine == line, "the question read is not the file's next line");
    const TOperands operands = Operands(line, s.SignText);
    const TLoads loads(view.Loads().begin() + static_cast<std::ptrdiff_t>(loadsBefore),
                       view.Loads().end());
    if (!operands.first || !operands.second) {
        const std::string message = reference::ConversionMessage(operands.failedText);
        Require(outcome.error == TError::Conversion &&
                    outcome.message == message.substr(0, message.find('\0')),
                "an operand text that is no number passed, or failed otherwise");
        Require(s.FirstOperand == operands.first.value_or(before.FirstOperand) &&
                    s.SecondOperand == before.SecondOperand,
                "operands after a conversion error");
        Require(loads.empty(), "a board filled for an operand that is no number");
        Require(view.Panel(TPanel::Panel5) == reference::ExpressionText(line),
                "Panel5 after a conversion error");
        return;
    }
    Require(s.FirstOperand == *operands.first && s.SecondOperand == *operands.second,
            "the operands are not the line's");
    if (!IsFile(s.PictureFileName)) {
        Require(outcome.error == TError::None, "a missing picture raised an error");
        Require(view.Panel(TPanel::Panel5) == missingPicture, "the missing picture's message");
        Require(loads.empty(), "a missing picture was loaded");
        return;
    }
    const TFill fill = Fill(s.PictureFileName, OperandCells(*operands.first, *operands.second));
    Require(loads == fill.loads, "the boards were not filled cell by cell as the operands say");
    Require((outcome.error == TError::Picture) == fill.fails, "a fill's error");
    if (!fill.fails) {
        Require(view.Panel(TPanel::Panel5) == reference::ExpressionText(line),
                "Panel5 does not show the expression");
    }
}

void TRun::Start() {
    if (!view.StartEnabled()) {
        return; // the disabled menu item runs nothing
    }
    const TQuizState before = quiz.State();
    const int reseedsBefore = reseeds;
    const std::string& path = before.TaskFileName;
    const bool exists = IsFile(path);
    const std::optional<std::string> bytes = exists ? ReadBytes(path) : std::nullopt;

    const TOutcome outcome = Guarded([&] { quiz.Start(); });
    started = true;
    const TQuizState& s = quiz.State();
    Require(s.AnsweredCount == 0 && s.TapCount == 0 && s.RightCount == 0 && s.WrongCount == 0,
            "Start did not zero the counts");
    Require(view.Panel(TPanel::Panel1).empty() && view.Panel(TPanel::Panel6).empty(),
            "Start did not clear the mark and the phrase");

    // Whether Ok stays enabled when Start finds no question is the program's own choice.
    if (!exists) {
        Require(outcome.error == TError::None, "a missing task file raised an error");
        Require(view.Panel(TPanel::Panel5) == "Файл не найден!", "the missing task file's message");
        Require(s.SignText == before.SignText && s.PictureFileName == before.PictureFileName &&
                    s.FirstOperand == before.FirstOperand &&
                    s.SecondOperand == before.SecondOperand && s.CurrentLine == before.CurrentLine,
                "a missing task file changed the question");
        Require(reseeds == reseedsBefore + 1, "the generator was not reseeded");
        Require(view.Loads().empty(), "a missing task file loaded pictures");
        return;
    }
    if (!bytes) {
        Require(outcome.error == TError::TaskFile, "an unreadable task file read");
        reader.state = TReaderModel::TState::Unknown;
        return;
    }
    Require(outcome.error != TError::TaskFile, "a readable task file failed to read");
    Require(reseeds == reseedsBefore + (outcome.error == TError::None ? 1 : 0),
            "the generator's reseeding");

    const auto lines = reference::SplitLines(*bytes);
    const std::string& level = before.LevelDigit;
    if (level.size() != 1 || static_cast<unsigned char>(level[0]) >= 0x80) {
        reader.state = TReaderModel::TState::Unknown;
        return;
    }
    reader.state = TReaderModel::TState::Known;
    reader.lines.clear();
    for (const auto& line : lines) {
        reader.lines.push_back(reference::DecodeCp1251(line.bytes));
    }
    const std::string marker = "№" + level;
    reader.next = 0;
    bool found = false;
    while (reader.next < reader.lines.size() && !found) {
        found = reader.lines[reader.next++] == marker;
    }
    if (!found) {
        return; // what Start shows then is the program's own choice
    }
    Require(view.IsOkEnabled(), "Ok disabled after Start found its section");
    const std::string line =
        reader.next < reader.lines.size() ? reader.lines[reader.next] : std::string();
    ++reader.next;
    const std::string sign = reference::DetectSign(line);
    Require(s.SignText == (sign.empty() ? before.SignText : sign), "SignText after Start");
    Require(view.Panel(TPanel::Panel2) == s.SignText, "Panel2 does not show the sign");
    Require(s.PictureFileName == "ris/1.jpg", "the first question's picture");
    CheckQuestion(before, line, outcome, 0, "Графический Файл не найден!");
}

void TRun::TapTile(int cell) {
    const TQuizState before = quiz.State();
    const bool open = view.IsOkEnabled();
    const TOutcome outcome = Guarded([&] { quiz.TapTile(cell); });
    const TQuizState& s = quiz.State();
    if (!open) {
        Require(outcome.error == TError::None && view.Changes() == 0 &&
                    s.TapCount == before.TapCount,
                "a tap while Ok is disabled did something");
        return;
    }
    Require(s.TapCount == before.TapCount + 1, "a tap was not counted");
    Require(view.Loads() == TLoads{{cell, s.PictureFileName}}, "a tap loads its tile once");
    Require(outcome.error == TError::None || outcome.error == TError::Picture, "a tap's error");
}

void TRun::Answer() {
    if (!view.IsOkEnabled()) {
        return; // the disabled button runs nothing
    }
    const TQuizState before = quiz.State();
    const TOutcome outcome = Guarded([&] { quiz.Answer(); });
    const TQuizState& s = quiz.State();
    Require(s.AnsweredCount == before.AnsweredCount + 1, "Answer did not count the answer");
    const int judged = (s.RightCount + s.WrongCount) - (before.RightCount + before.WrongCount);
    Require(judged == 0 || judged == 1, "Answer judged more than once");

    std::size_t loadsSoFar = 0;
    if (IsFile(kPlaceholder)) {
        std::vector<int> cells;
        for (int cell = 25; cell <= 48; ++cell) {
            cells.push_back(cell);
        }
        for (const int cell : OperandCells(before.FirstOperand, before.SecondOperand)) {
            cells.push_back(cell);
        }
        const TFill blanking = Fill(kPlaceholder, cells);
        loadsSoFar = blanking.loads.size();
        Require(view.Loads().size() >= loadsSoFar &&
                    TLoads(view.Loads().begin(),
                           view.Loads().begin() + static_cast<std::ptrdiff_t>(loadsSoFar)) ==
                        blanking.loads,
                "the blanking does not cover the answered question's cells");
        if (blanking.fails) {
            Require(outcome.error == TError::Picture && judged == 0 &&
                        view.Loads().size() == loadsSoFar,
                    "a damaged placeholder did not stop the answer");
            return;
        }
    }

    const reference::TResult result =
        reference::Result(before.SignText, before.FirstOperand, before.SecondOperand);
    if (!result.error.empty()) {
        Require(outcome.error == TError::Arithmetic && outcome.message == result.error,
                "the arithmetic error");
        Require(judged == 0 && s.TapCount == before.TapCount && s.CurrentLine == before.CurrentLine,
                "an arithmetic error changed the question");
        return;
    }
    if (!result.value) {
        reader.state = TReaderModel::TState::Unknown;
        return; // no sign ever seen: the expected result is the program's own choice
    }
    Require(judged == 1, "a computable answer was not judged");
    const bool right = *result.value == before.TapCount;
    Require(s.RightCount == before.RightCount + (right ? 1 : 0), "the answer was misjudged");
    Require(s.TapCount == 0, "TapCount after an answer");
    Require(drawn >= 0 && view.Panel(TPanel::Panel6) ==
                              kFeedback[right ? 1 : 0][static_cast<std::size_t>(drawn)],
            "Panel6 does not show the drawn phrase");

    if (reader.state == TReaderModel::TState::NoFile) {
        Require(outcome.error == TError::TaskFile, "a read without a task file");
        return;
    }
    if (reader.state == TReaderModel::TState::Unknown) {
        return;
    }
    Require(outcome.error != TError::TaskFile, "a task file read failed");
    const std::string line =
        reader.next < reader.lines.size() ? reader.lines[reader.next] : std::string();
    ++reader.next;
    if (line.empty()) {
        Require(outcome.error == TError::None, "the end of a run raised an error");
        Require(s.CurrentLine.empty(), "CurrentLine at the end of a run");
        Require(!view.IsOkEnabled(), "Ok enabled after the run ended");
        Require(view.Panel(TPanel::Panel1) == reference::Mark(s.RightCount, s.AnsweredCount),
                "the mark");
        return;
    }
    Require(view.IsOkEnabled(), "Ok disabled while a question is open");
    Require(s.PictureFileName == "ris/" + std::to_string(s.AnsweredCount) + ".jpg",
            "the next question's picture");
    CheckQuestion(before, line, outcome, loadsSoFar, "Графический файл не найден!");
}

void TRun::PickFeedback(bool right) {
    const std::string phrase = quiz.PickFeedback(right);
    Require(drawn >= 0 && phrase == kFeedback[right ? 1 : 0][static_cast<std::size_t>(drawn)],
            "PickFeedback is not the drawn phrase");
}

void TRun::Event(const std::string& ops, std::size_t& at) {
    const auto arg = [&]() -> unsigned char {
        return at < ops.size() ? static_cast<unsigned char>(ops[at++]) : 0;
    };
    const char letter = ops[at++];
    view.StartOperation();
    switch (letter) {
    case 'o':
        SelectOperation(kOperationCaptions[arg() % kOperationCaptions.size()]);
        break;
    case 'l':
        SelectLevel(kLevelCaptions[arg() % kLevelCaptions.size()]);
        break;
    case 'S':
        Start();
        break;
    case 't':
        TapTile(25 + arg() % 24);
        break;
    case 'a':
        Answer();
        break;
    case 'f':
        PickFeedback(arg() % 2 == 1);
        break;
    case 'T': {
        const std::string& path = kTaskFiles[arg() % kTaskFiles.size()];
        folder.Place(path, static_cast<TKind>(arg() % kKinds), task, folder.picture);
        break;
    }
    case 'P': {
        const std::string path = TDataFolder::PictureName(arg() % 13);
        folder.Place(path, static_cast<TKind>(arg() % kKinds), folder.picture, task);
        folder.touchedPictures.insert(path);
        break;
    }
    default:
        return;
    }
    CheckAlways();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PinCp1251Converter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TDataFolder& folder = Data();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find(kSeparator);
    const std::string task = input.substr(0, cut);
    const std::string ops = cut == std::string::npos ? "" : input.substr(cut + kSeparator.size());

    for (const std::string& path : kTaskFiles) {
        folder.Place(path, TKind::Original, task, folder.picture);
    }
    for (const std::string& path : folder.touchedPictures) {
        folder.Place(path, TKind::Original, folder.picture, task);
    }
    folder.touchedPictures.clear();

    TRun run(folder, task);
    std::size_t events = 0;
    for (std::size_t at = 0; at < ops.size() && events < kMostEvents; ++events) {
        run.Event(ops, at);
    }
    return 0;
}
