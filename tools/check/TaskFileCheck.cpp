/*
 * Reads a task file and turns it into findings for a sink. Run sends three level walks over the
 * reader's lines in ReadLines, where a byte scan is fed from the same blocks, then reports what
 * the bytes tell and after that each level in turn. A walk's findings wait in its own buffer; past
 * the limit they are dropped, and that one section is read again with its findings going straight
 * to the sink. Each return from Run follows exactly one FileDone, which gets true only when the
 * check went through to the end.
 */
#include "TaskFileCheck.h"

#include "ByteFacts.h"
#include "ByteScan.h"
#include "CheckSink.h"
#include "LevelLayout.h"
#include "Quoting.h"
#include "SectionCheck.h"
#include "TaskFileFindings.h"
#include "quiz/Errors.h"
#include "quiz/TaskReader.h"
#include "quiz/Texts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace {

const char* const kOutOfMemory = "файл не удалось проверить до конца: не хватило памяти; "
                                 "программе на нём тоже может не хватить памяти";

// The sign of a menu's operation, by the menu's order: "Сложение" "+", … "Деление" ":".
std::string OperationSign(const std::string& caption) {
    // Kept in step with kOperationCaptions by index, so a caption added to the menu needs its sign
    // at the same place here. A caption that is not in the menu gets "".
    constexpr const char* kSigns[] = {"+", "-", "*", ":"};
    for (std::size_t i = 0; i < kOperationCaptions.size(); ++i) {
        if (kOperationCaptions[i] == caption) {
            return kSigns[i];
        }
    }
    return "";
}

void Found(TCheckSink& sink, char level, TSeverity severity, int line, std::string text) {
    sink.Found({severity, level, line, std::move(text)});
}

} // namespace

TTaskFileCheck::TTaskFileCheck(const std::filesystem::path& folder,
                               std::filesystem::path shownFolder, const std::string& taskFile,
                               std::string caption, TPictureCheck& pictures)
    : TTaskFileCheck(TTaskSource((folder / taskFile).string()), std::move(shownFolder), taskFile,
                     std::move(caption), pictures) {}

// pictures is kept as a reference and must outlive the check. source is kept as a member because
// it can be opened again after the first pass.
TTaskFileCheck::TTaskFileCheck(TTaskSource source, std::filesystem::path shownFolder,
                               std::string taskFile, std::string caption, TPictureCheck& pictures)
    : source(std::move(source)), shownFolder(std::move(shownFolder)), taskFile(std::move(taskFile)),
      caption(std::move(caption)), pictures(pictures) {}

// With shownFolder "tasks", "a.txt" becomes "tasks/a.txt" on Linux. SectionCheck hands the same
// rule on for the names of pictures.
std::string TTaskFileCheck::Shown(const std::string& path) const {
    return shownFolder.empty() ? path : (shownFolder / path).string();
}

void TTaskFileCheck::Run(TCheckSink& sink) {
    sink.FileStarted(Shown(taskFile), Quoted(caption));
    // ReportKind has already told the sink why the file cannot be read, so only FileDone remains
    // to be sent.
    if (!ReportKind(sink, source.Kind(), caption)) {
        sink.FileDone(false);
        return;
    }
    TWalks walks{TLevelWalk('1'), TLevelWalk('2'), TLevelWalk('3')};
    bool bytesChecked = false;
    try {
        const TByteFacts bytes = ReadLines(walks);
        // Set before CheckBytes, so that a failure there or in a level does not make the handlers
        // scan and report the bytes a second time.
        bytesChecked = true;
        CheckBytes(sink, bytes);
        for (const TLevelWalk& walk : walks) {
            CheckLevel(sink, walk, bytes);
        }
    } catch (const TTaskFileError& error) {
        // ReadLines threw, and its scan was lost with it, so the bytes have to be scanned anew.
        if (!bytesChecked) {
            CheckBytesOfCutRead(sink);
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
        // bad_alloc is itself a std::exception, so this handler must stand before the general one
        // to give the message about memory.
        if (!bytesChecked) {
            CheckBytesOfCutRead(sink);
        }
        Found(sink, 0, TSeverity::Error, 0, kOutOfMemory);
        sink.FileDone(false);
        return;
    } catch (const std::exception& error) {
        if (!bytesChecked) {
            CheckBytesOfCutRead(sink);
        }
        Found(sink, 0, TSeverity::Error, 0,
              "файл не удалось проверить до конца: " + QuotedMessage(error.what()));
        sink.FileDone(false);
        return;
    }
    sink.FileDone(true);
}

TByteFacts TTaskFileCheck::ReadLines(TWalks& walks) {
    TByteScan scan;
    TTaskReader reader;
    // The scan sees the very blocks the reader loads, so the byte facts need no second reading.
    // The lambda holds scan by reference; scan is declared before reader and therefore outlives
    // it.
    reader.WatchBlocks([&scan](std::string_view bytes) { scan.Feed(bytes.data(), bytes.size()); });
    source.Open(reader);
    std::string_view bytes;
    std::string line;
    int number = 0;
    TLevelWalk* steady = nullptr;
    while (reader.NextBytes(bytes)) {
        // Counted for every line before a walk is chosen, so a walk that passed some lines still
        // gets the true number with the next one it looks at.
        ++number;
        // The byte after an empty line's end is no digit; a digit is the same byte in CP1251.
        if (steady != nullptr && bytes.data()[0] >= '0' && bytes.data()[0] <= '9') {
            // Line() is not called on this path, so the question is counted by hand. steady stays
            // as it is: a question neither ends this section nor concerns the other walks.
            steady->layout.CountQuestion();
            SteadyQuestion(*steady, number, bytes, line, reader);
            continue;
        }
        reader.Decode(bytes, line);
        const bool mayBeMarker = !line.empty() && TLevelLayout::MayBeginMarker(line[0]);
        for (TLevelWalk& walk : walks) {
            if (!walk.layout.Passes(mayBeMarker)) {
                Walk(walk, number, line, reader);
            }
        }
        // Chosen anew after each line that took the long way, since such a line may have begun or
        // ended a section.
        steady = SteadyWalk(walks);
    }
    for (TLevelWalk& walk : walks) {
        // number is now the count of lines read, 0 for an empty file. A section that a line ended
        // got its End(false) in Walk; End(true) is for one that the end of the file closes.
        walk.layout.End(number);
        if (walk.section && walk.layout.endOfFile) {
            walk.section->End(true);
        }
    }
    return scan.Facts();
}

void TTaskFileCheck::CheckBytesOfCutRead(TCheckSink& sink) const {
    // The error that cut the reading short follows and says what went wrong, also when this
    // reading fails too.
    try {
        CheckBytes(sink, source.ScanBytes());
    } catch (const std::exception&) {
    }
}

std::unique_ptr<TSectionCheck> TTaskFileCheck::SectionCheck(const TLevelLayout& layout,
                                                            TSectionCheck::TEmit emit) {
    // The lambda for pictures holds this, so the section must not outlive the check.
    return std::make_unique<TSectionCheck>(
        TSectionCheck::TPlace{layout.digit, layout.markerLine, caption, OperationSign(caption)},
        pictures, [this](const std::string& picture) { return Shown(picture); }, std::move(emit));
}

TTaskFileCheck::TLevelWalk* TTaskFileCheck::SteadyWalk(TWalks& walks) {
    // All walks are asked even after one is found: if level 2 is in its section but level 3 must
    // still look at such lines, the result is nullptr.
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
        // Returns at once because Question looks at overflowed itself.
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
    // section is null once its findings were dropped. The layout goes on counting questions all
    // the same, and CheckSectionAgain needs that count.
    if (walk.section) {
        walk.section->Question(number, line, reader.LineCut(), reader.LineLimit());
    }
    if (walk.overflowed) {
        DropFindings(walk);
    }
}

inline void TTaskFileCheck::SteadyQuestion(TLevelWalk& walk, int number, std::string_view bytes,
                                           std::string& line, TTaskReader& reader) {
    if (walk.section && !walk.section->QuietQuestion(number, bytes, reader.LineCut())) {
        reader.Decode(bytes, line);
        walk.section->Question(number, line, reader.LineCut(), reader.LineLimit());
    }
    if (walk.overflowed) {
        DropFindings(walk);
    }
}

// Called only after the section's own call has returned: the callback in StartSection just sets
// overflowed, since a reset there would destroy the object that is still running. overflowed stays
// true and later sends CheckLevel to CheckSectionAgain.
void TTaskFileCheck::DropFindings(TLevelWalk& walk) {
    // A level with too much to say is checked again on its own, its findings going straight out.
    walk.section.reset();
    walk.found.clear();
}

void TTaskFileCheck::StartSection(TLevelWalk& walk) {
    // The callback holds walk by reference, so the walks must stay where they are, in Run's array,
    // while their sections live.
    walk.section = SectionCheck(walk.layout, [&walk](TSeverity severity, int at, std::string text,
                                                     std::string picture, int column) {
        // With the limit at 1000, the 1000th finding is still held and the 1001st sets overflowed.
        if (walk.found.size() < kBufferedFindings) {
            walk.found.push_back(
                {severity, walk.layout.digit, at, std::move(text), column, std::move(picture)});
        } else {
            walk.overflowed = true;
        }
    });
}

void TTaskFileCheck::CheckBytes(TCheckSink& sink, const TByteFacts& bytes) const {
    // The advice reads and mends the whole file, which only the findings of unreadable markers
    // need.
    ReportBytes(sink, bytes, MarkersUnreadable(bytes) ? FixAdvice(source, shownFolder) : "");
}

void TTaskFileCheck::CheckLevel(TCheckSink& sink, const TLevelWalk& walk, const TByteFacts& bytes) {
    const TLevelLayout& layout = walk.layout;
    sink.LevelStarted(
        {layout.digit, layout.found, layout.markerLine, layout.questions, layout.sign});
    if (!layout.found) {
        // When the markers are unreadable, ReportBytes has already named the one cause, and a
        // missing marker for each level would only repeat it.
        if (!MarkersUnreadable(bytes)) {
            ReportMissingMarker(sink, layout, bytes.loneCrLine == 0);
        }
        return;
    }
    // End in ReadLines can set overflowed too, with the buffer still full. The buffer is then
    // ignored here, so nothing is reported twice.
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
        SectionCheck(layout, [&sink, digit](TSeverity severity, int line, std::string text,
                                            std::string picture, int column) {
            sink.Found({severity, digit, line, std::move(text), column, std::move(picture)});
        });
    TTaskReader reader;
    source.Open(reader);
    reader.FindSection(digit);
    for (int number = layout.markerLine + 1; number <= layout.markerLine + layout.questions;
         ++number) {
        const std::string line = reader.NextLine();
        section->Question(number, line, reader.LineCut(), reader.LineLimit());
    }
    section->End(layout.endOfFile);
}
