/*
 * Puts into words the findings about a task file as a whole and about the places of its levels,
 * and sends them to the sink. The functions keep no state: they take facts gathered elsewhere and
 * choose severity, line and text. MarkersUnreadable ties them together, since it tells when
 * ReportBytes needs the text of FixAdvice. FixAdvice is the costly one, because it reads the file
 * and tries the fix in memory to learn what would stop it.
 */
#include "TaskFileFindings.h"

#include "FolderFix.h"
#include "Quoting.h"
#include "SectionCheck.h"
#include "TaskFileFix.h"
#include "TaskSource.h"
#include "quiz/Texts.h"

#include <utility>

namespace {

void Found(TCheckSink& sink, char level, TSeverity severity, int line, std::string text) {
    sink.Found({severity, level, line, std::move(text)});
}

// What --fix does for a look-alike of a marker, which it leaves when a CR stands inside a line.
std::string MarkerFix(bool fixable) {
    return fixable ? "; tikvara-check --fix сделает её меткой" : "";
}

} // namespace

bool MarkersUnreadable(const TByteFacts& bytes) {
    // A lone CR counts here only when the file has no LF at all, for then the whole file is one
    // line. Beside an LF it spoils only the text around it, and ReportBytes gives a warning
    // instead.
    return bytes.utf8MarkerLine != 0 || (!bytes.hasLf && bytes.loneCrLine != 0);
}

bool ReportKind(TCheckSink& sink, const TFileKind& kind, const std::string& caption) {
    // The common ending of the three failing kinds: whatever the cause, the child sees the same
    // message.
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
    // Reached only by a kind that the switch does not name, which then counts as unreadable.
    return false;
}

std::string FixAdvice(const TTaskSource& source, const std::filesystem::path& shownFolder) {
    // Asked before source.Bytes(), so a file over the limit is not loaded for a fix it cannot get.
    // The text returned here or below continues a sentence of ReportBytes, after "пересохраните
    // его" or "замените концы строк", and must fit both.
    if (source.Kind().bytes > kLargestFixedFile) {
        return "в редакторе, выбрав при сохранении кодировку «Кириллица (Windows)» (в Блокноте — "
               "«ANSI»): файл больше " +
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
    // A trial run: the mended bytes are thrown away, and only unfixed matters here.
    const TTaskFileFix fixed = FixTaskFile(source.Bytes());
    if (fixed.unfixed.empty()) {
        return command;
    }
    // Without this the command would only say again what stops it.
    const TFix& first = fixed.unfixed.front();
    return command + ", но сначала исправьте то, что она не исправит" +
           (first.line > 0
                ? " (строка " + std::to_string(first.line) +
                      (first.column > 0 ? ", знак " + std::to_string(first.column) : "") + ": "
                : " (") +
           first.text + ")";
}

// fixAdvice goes only into the two errors whose conditions together make up MarkersUnreadable. The
// caller passes "" when neither holds, so a change to these conditions must be made in both
// places.
void ReportBytes(TCheckSink& sink, const TByteFacts& bytes, const std::string& fixAdvice) {
    if (bytes.utf8MarkerLine != 0) {
        Found(sink, 0, TSeverity::Error, bytes.utf8MarkerLine,
              "файл сохранён не в той кодировке, которую читает программа (в UTF-8): знак «№» "
              "она в нём не узнает и не найдёт ни одной метки уровня; пересохраните его " +
                  fixAdvice);
    }
    if (!bytes.hasLf && bytes.loneCrLine != 0) {
        Found(sink, 0, TSeverity::Error, 0,
              "концы строк записаны так, как их писали старые компьютеры Mac: программа прочтёт "
              "весь файл как одну строку и не найдёт ни одной метки уровня; замените концы "
              "строк " +
                  fixAdvice);
    } else if (bytes.loneCrLine != 0) {
        Found(sink, 0, TSeverity::Warning, bytes.loneCrLine,
              "в строке стоит невидимый знак «возврат каретки», которым кончались строки на "
              "старых компьютерах Mac: программа выбросит его и склеит текст по обе стороны в "
              "одну строку");
    }
    if (bytes.ctrlZLine != 0) {
        Found(sink, 0, TSeverity::Warning, bytes.ctrlZLine,
              "после невидимого знака конца файла (Ctrl-Z) в строке есть текст: программа "
              "обрывает строку на этом знаке и остаток не читает; номера строк дальше — как их "
              "считает программа");
    }
}

void ReportMissingMarker(TCheckSink& sink, const TLevelLayout& layout, bool fixable) {
    const std::string missing = "нет метки " + Quoted(layout.marker) + ": ";
    // lookalikeLine 0 means that no line resembles the marker, so the finding has no line to point
    // at. A line with an empty lookalike has the right sign and only extra spaces; otherwise
    // lookalike is the wrong sign itself.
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

// Merges the one stray question into the later markers so that findings come in line order, which
// relies on laterMarkers being ascending. With a stray at 20 and markers at 15 and 30, the sink
// gets 15, 20, 30.
void ReportAfterSection(TCheckSink& sink, const TLevelLayout& layout) {
    const auto stray = [&] {
        Found(sink, layout.digit, TSeverity::Warning, layout.strayLine,
              "строка " + layout.strayQuote +
                  " похожа на вопрос, но раздел кончился пустой строкой " +
                  std::to_string(layout.endLine) + ": ни она, ни вопросы за ней не будут заданы");
    };
    // strayLine 0 means there is none, so it counts as already reported.
    bool strayDone = layout.strayLine == 0;
    for (int line : layout.laterMarkers) {
        if (!strayDone && layout.strayLine < line) {
            stray();
            strayDone = true;
        }
        Found(sink, layout.digit, TSeverity::Warning, line,
              LaterMarkerText(layout.marker, layout.markerLine));
    }
    // The stray line stands after the last marker, or there were no later markers.
    if (!strayDone) {
        stray();
    }
}
