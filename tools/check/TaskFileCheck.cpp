#include "TaskFileCheck.h"

#include "ByteFacts.h"
#include "ByteScan.h"
#include "CheckSink.h"
#include "FolderFix.h"
#include "LevelLayout.h"
#include "Quoting.h"
#include "SectionCheck.h"
#include "file/FileKind.h"
#include "quiz/Errors.h"
#include "quiz/TaskReader.h"
#include "quiz/Texts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace {

const char* const kOutOfMemory = "файл не удалось проверить до конца: не хватило памяти; "
                                 "программе на нём тоже может не хватить памяти";

// The sign of a menu's operation, by the menu's order: "Сложение" "+", … "Деление" ":".
std::string OperationSign(const std::string& caption) {
    constexpr const char* kSigns[] = {"+", "-", "*", ":"};
    for (std::size_t i = 0; i < kOperationCaptions.size(); ++i) {
        if (kOperationCaptions[i] == caption) {
            return kSigns[i];
        }
    }
    return "";
}

// The file was saved so that the program finds no marker in it at all.
bool MarkersUnreadable(const TByteFacts& bytes) {
    return bytes.utf8MarkerLine != 0 || (!bytes.hasLf && bytes.loneCrLine != 0);
}

// What --fix does for a look-alike of a marker, which it leaves when a CR stands inside a line.
std::string MarkerFix(bool fixable) {
    return fixable ? "; tikvara-check --fix сделает её меткой" : "";
}

void Found(TCheckSink& sink, char level, TSeverity severity, int line, std::string text) {
    sink.Found({severity, level, line, std::move(text)});
}

} // namespace

TTaskFileCheck::TTaskFileCheck(std::filesystem::path folder, std::filesystem::path shownFolder,
                               std::string taskFile, std::string caption, TPictureCheck& pictures)
    : folder(std::move(folder)), shownFolder(std::move(shownFolder)), taskFile(std::move(taskFile)),
      caption(std::move(caption)), pictures(pictures) {}

std::string TTaskFileCheck::Shown(const std::string& path) const {
    return shownFolder.empty() ? path : (shownFolder / path).string();
}

void TTaskFileCheck::Run(TCheckSink& sink) {
    sink.FileStarted(Shown(taskFile), Quoted(caption));
    const std::string path = (folder / taskFile).string();
    if (!CheckKind(sink, path)) {
        sink.FileDone(false);
        return;
    }
    TWalks walks{TLevelWalk('1'), TLevelWalk('2'), TLevelWalk('3')};
    bool bytesChecked = false;
    try {
        const TByteFacts bytes = ReadLines(walks, path);
        bytesChecked = true;
        CheckBytes(sink, bytes);
        for (const TLevelWalk& walk : walks) {
            CheckLevel(sink, walk, bytes);
        }
    } catch (const TTaskFileError& error) {
        if (!bytesChecked) {
            CheckBytesOfCutRead(sink, path);
        }
        // The reader says so when memory ran out in the middle of a line.
        if (std::string(error.what()) == std::strerror(ENOMEM)) {
            Found(sink, 0, TSeverity::Error, 0, kOutOfMemory);
            sink.FileDone(false);
            return;
        }
        Found(sink, 0, TSeverity::Error, 0,
              "файл есть, но не читается: " + QuotedMessage(error.what()) +
                  " — эту ошибку ребёнок увидит после «Старт»");
        sink.FileDone(false);
        return;
    } catch (const std::bad_alloc&) {
        if (!bytesChecked) {
            CheckBytesOfCutRead(sink, path);
        }
        Found(sink, 0, TSeverity::Error, 0, kOutOfMemory);
        sink.FileDone(false);
        return;
    } catch (const std::exception& error) {
        if (!bytesChecked) {
            CheckBytesOfCutRead(sink, path);
        }
        Found(sink, 0, TSeverity::Error, 0,
              "файл не удалось проверить до конца: " + QuotedMessage(error.what()));
        sink.FileDone(false);
        return;
    }
    sink.FileDone(true);
}

TByteFacts TTaskFileCheck::ReadLines(TWalks& walks, const std::string& path) {
    TByteScan scan;
    TTaskReader reader;
    reader.WatchBlocks([&scan](std::string_view bytes) { scan.Feed(bytes.data(), bytes.size()); });
    reader.Open(path);
    std::string line;
    int number = 0;
    TLevelWalk* steady = nullptr;
    while (reader.NextLine(line)) {
        ++number;
        // The byte after an empty line's end is the string's NUL, no digit.
        if (steady != nullptr && line[0] >= '0' && line[0] <= '9') {
            steady->layout.CountQuestion();
            Question(*steady, number, line, reader);
            continue;
        }
        const bool mayBeMarker = !line.empty() && TLevelLayout::MayBeginMarker(line[0]);
        for (TLevelWalk& walk : walks) {
            if (!walk.layout.Passes(mayBeMarker)) {
                Walk(walk, number, line, reader);
            }
        }
        steady = SteadyWalk(walks);
    }
    for (TLevelWalk& walk : walks) {
        walk.layout.End(number);
        if (walk.section && walk.layout.endOfFile) {
            walk.section->End(true);
        }
    }
    return scan.Facts();
}

void TTaskFileCheck::CheckBytesOfCutRead(TCheckSink& sink, const std::string& path) const {
    // The error that cut the reading short follows and says what went wrong, also when this
    // reading fails too.
    try {
        CheckBytes(sink, ScanBytes(path));
    } catch (const std::exception&) {
    }
}

std::unique_ptr<TSectionCheck> TTaskFileCheck::SectionCheck(const TLevelLayout& layout,
                                                            TSectionCheck::TEmit emit) {
    return std::make_unique<TSectionCheck>(
        TSectionCheck::TPlace{layout.digit, layout.markerLine, caption, OperationSign(caption)},
        pictures, [this](const std::string& picture) { return Shown(picture); }, std::move(emit));
}

TTaskFileCheck::TLevelWalk* TTaskFileCheck::SteadyWalk(TWalks& walks) {
    TLevelWalk* steady = nullptr;
    for (TLevelWalk& walk : walks) {
        // Sections of two levels that overlap are rare enough to be walked line by line.
        if (walk.layout.CountsQuestions() && steady == nullptr) {
            steady = &walk;
        } else if (!walk.layout.Passes(false)) {
            return nullptr;
        }
    }
    return steady;
}

void TTaskFileCheck::Walk(TLevelWalk& walk, int number, const std::string& line,
                          const TTaskReader& reader) {
    switch (walk.layout.Line(number, line)) {
    case TLevelLayout::TRole::Marker:
        StartSection(walk);
        break;
    case TLevelLayout::TRole::Question:
        Question(walk, number, line, reader);
        return;
    case TLevelLayout::TRole::SectionEnd:
        if (walk.section) {
            walk.section->End(false);
        }
        break;
    case TLevelLayout::TRole::Other:
        break;
    }
    if (walk.overflowed) {
        DropFindings(walk);
    }
}

inline void TTaskFileCheck::Question(TLevelWalk& walk, int number, const std::string& line,
                                     const TTaskReader& reader) {
    if (walk.section) {
        walk.section->Question(number, line, reader.LineCut(), reader.LineLimit());
    }
    if (walk.overflowed) {
        DropFindings(walk);
    }
}

void TTaskFileCheck::DropFindings(TLevelWalk& walk) {
    // A level with too much to say is checked again on its own, its findings going straight out.
    walk.section.reset();
    walk.found.clear();
}

void TTaskFileCheck::StartSection(TLevelWalk& walk) {
    walk.section = SectionCheck(walk.layout, [&walk](TSeverity severity, int at, std::string text) {
        if (walk.found.size() < kBufferedFindings) {
            walk.found.push_back({severity, walk.layout.digit, at, std::move(text)});
        } else {
            walk.overflowed = true;
        }
    });
}

bool TTaskFileCheck::CheckKind(TCheckSink& sink, const std::string& path) const {
    const TFileKind kind = FileKindOf(path);
    const std::string shown =
        "в меню " + Quoted(caption) + " после «Старт» ребёнок увидит " + Quoted(kTaskFileMissing);
    switch (kind.kind) {
    case TFileKind::TKind::Regular:
        return true;
    case TFileKind::TKind::Missing:
        Found(sink, 0, TSeverity::Error, 0, "файла нет: " + shown);
        return false;
    case TFileKind::TKind::Other:
        Found(sink, 0, TSeverity::Error, 0,
              "не обычный файл: " + kind.word + "; программа читает только обычные файлы, и " +
                  shown);
        return false;
    case TFileKind::TKind::NoAccess:
        Found(sink, 0, TSeverity::Error, 0,
              "нет доступа к папке, где лежит файл: " + Quoted(kind.word) + "; " + shown);
        return false;
    }
    return false;
}

std::string TTaskFileCheck::FixAdvice() const {
    const std::string path = (folder / taskFile).string();
    const TFileKind kind = FileKindOf(path);
    if (kind.bytes > kLargestFixedFile) {
        return "в редакторе, который сохраняет в CP1251 (Windows-1251): файл больше " +
               std::to_string(kLargestFixedFile / (1024 * 1024)) +
               " МиБ, и tikvara-check --fix его не правит";
    }
    // One command that keeps the file as it was as a version, safe for any folder name.
    std::string command = "командой tikvara-check --fix";
    if (!shownFolder.empty()) {
        command += ' ';
        command += ShellWord(shownFolder.string());
    }
    command += " (прежний файл останется в папке versions) или в окне «Тиквара: задания» "
               "(tikvara-teacher)";
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const TTaskFileFix fixed = FixTaskFile(bytes);
    if (fixed.unfixed.empty()) {
        return command;
    }
    // Without this the command would only say again what stops it.
    const TFix& first = fixed.unfixed.front();
    return command + ", но сначала исправьте то, что она не исправит" +
           (first.line > 0 ? " (строка " + std::to_string(first.line) + ": " : " (") + first.text +
           ")";
}

void TTaskFileCheck::CheckBytes(TCheckSink& sink, const TByteFacts& bytes) const {
    // The advice reads and mends the whole file, which only the findings of unreadable markers
    // need.
    const std::string fix = MarkersUnreadable(bytes) ? FixAdvice() : "";
    if (bytes.utf8MarkerLine != 0) {
        Found(sink, 0, TSeverity::Error, bytes.utf8MarkerLine,
              "файл сохранён в UTF-8: «№» записан байтами E2 84 96, и программа не найдёт в нём "
              "ни одной метки уровня; перекодируйте его в CP1251 " +
                  fix);
    }
    if (!bytes.hasLf && bytes.loneCrLine != 0) {
        Found(sink, 0, TSeverity::Error, 0,
              "строки кончаются одним CR, без LF: программа прочтёт весь файл как одну строку и "
              "не найдёт ни одной метки уровня; замените концы строк " +
                  fix);
    } else if (bytes.loneCrLine != 0) {
        Found(sink, 0, TSeverity::Warning, bytes.loneCrLine,
              "CR без LF внутри строки: программа выбросит его и склеит текст по обе стороны в "
              "одну строку");
    }
    if (bytes.ctrlZLine != 0) {
        Found(sink, 0, TSeverity::Warning, bytes.ctrlZLine,
              "после символа Ctrl-Z в строке есть текст: программа обрывает строку на Ctrl-Z и "
              "остаток не читает; номера строк дальше — как их считает программа");
    }
}

void TTaskFileCheck::CheckLevel(TCheckSink& sink, const TLevelWalk& walk, const TByteFacts& bytes) {
    const TLevelLayout& layout = walk.layout;
    sink.LevelStarted(
        {layout.digit, layout.found, layout.markerLine, layout.questions, layout.sign});
    if (!layout.found) {
        if (!MarkersUnreadable(bytes)) {
            ReportMissingMarker(sink, layout, bytes.loneCrLine == 0);
        }
        return;
    }
    if (walk.overflowed) {
        CheckSectionAgain(sink, layout);
    } else {
        for (const TFinding& finding : walk.found) {
            sink.Found(finding);
        }
    }
    ReportAfterSection(sink, layout);
}

void TTaskFileCheck::CheckSectionAgain(TCheckSink& sink, const TLevelLayout& layout) {
    const char digit = layout.digit;
    const std::unique_ptr<TSectionCheck> section =
        SectionCheck(layout, [&sink, digit](TSeverity severity, int line, std::string text) {
            Found(sink, digit, severity, line, std::move(text));
        });
    TTaskReader reader;
    reader.Open((folder / taskFile).string());
    reader.FindSection(digit);
    for (int number = layout.markerLine + 1; number <= layout.markerLine + layout.questions;
         ++number) {
        const std::string line = reader.NextLine();
        section->Question(number, line, reader.LineCut(), reader.LineLimit());
    }
    section->End(layout.endOfFile);
}

void TTaskFileCheck::ReportMissingMarker(TCheckSink& sink, const TLevelLayout& layout,
                                         bool fixable) const {
    const std::string missing = "нет метки " + Quoted(layout.marker) + ": ";
    if (layout.lookalikeLine == 0) {
        Found(sink, layout.digit, TSeverity::Error, 0,
              missing + "после «Старт» на уровне " + std::string(1, layout.digit) +
                  " ребёнок увидит " + Quoted(kLevelMissing));
    } else if (layout.lookalike.empty()) {
        Found(sink, layout.digit, TSeverity::Error, layout.lookalikeLine,
              missing + "в строке " + layout.lookalikeQuote +
                  " лишние пробелы, а метка — ровно эти два знака" + MarkerFix(fixable));
    } else {
        Found(sink, layout.digit, TSeverity::Error, layout.lookalikeLine,
              missing + "в строке " + layout.lookalikeQuote + " вместо «№» стоит " +
                  Quoted(layout.lookalike) + MarkerFix(fixable));
    }
}

void TTaskFileCheck::ReportAfterSection(TCheckSink& sink, const TLevelLayout& layout) const {
    const auto stray = [&] {
        Found(sink, layout.digit, TSeverity::Warning, layout.strayLine,
              "строка " + layout.strayQuote +
                  " похожа на вопрос, но раздел кончился пустой строкой " +
                  std::to_string(layout.endLine) + ": ни она, ни вопросы за ней не будут заданы");
    };
    bool strayDone = layout.strayLine == 0;
    for (int line : layout.laterMarkers) {
        if (!strayDone && layout.strayLine < line) {
            stray();
            strayDone = true;
        }
        Found(sink, layout.digit, TSeverity::Warning, line,
              LaterMarkerText(layout.marker, layout.markerLine));
    }
    if (!strayDone) {
        stray();
    }
}
