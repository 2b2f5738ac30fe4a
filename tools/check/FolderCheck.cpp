/*
 * Checks a data folder from the outside in: whether it can be entered, then the task file of each
 * operation, then the numbered pictures that no level reaches, then the placeholder. One
 * TPictureCheck serves the whole run, so a picture that several task files share is loaded once.
 * The task files report through a TLongestLevel, which has to see them all before ReportUnreached
 * is called.
 */
#include "FolderCheck.h"

#include "CheckSink.h"
#include "LongestLevel.h"
#include "PictureCheck.h"
#include "Quoting.h"
#include "TaskFileCheck.h"
#include "file/FileKind.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"

#include <optional>
#include <string>

namespace {

void Found(TCheckSink& sink, std::string text) {
    sink.Found({TSeverity::Error, 0, 0, std::move(text)});
}

} // namespace

TFolderCheck::TFolderCheck(std::filesystem::path folder, std::filesystem::path shownFolder)
    : folder(std::move(folder)), shownFolder(std::move(shownFolder)) {}

bool TFolderCheck::CheckDataFolder(TCheckSink& sink, const std::string& shown) const {
    const std::string path = (folder / kDataFolder).string();
    const TFileKind kind = FileKindOf(path);
    // Opening any file in the folder needs the right to pass through it, which "ris/." tests.
    const TFileKind inside = FileKindOf(path + "/.");
    std::string problem;
    if (kind.kind == TFileKind::TKind::Missing) {
        problem = "папки нет: программа не найдёт ни одного файла заданий";
    } else if (kind.kind == TFileKind::TKind::Regular) {
        problem = "это файл, а не папка: программа не найдёт ни одного файла заданий";
    } else if (kind.kind == TFileKind::TKind::Other && kind.word != kFolderWord) {
        problem = "не папка, а " + kind.word + ": программа не найдёт ни одного файла заданий";
    } else if (kind.kind == TFileKind::TKind::NoAccess ||
               inside.kind == TFileKind::TKind::NoAccess) {
        // A folder that may not be passed through still shows as Other with kFolderWord, so the
        // branch above lets it by and only inside holds the system's words.
        const std::string& why = kind.kind == TFileKind::TKind::NoAccess ? kind.word : inside.word;
        problem = "нет доступа к папке " + kDataFolder + ": " + Quoted(why) +
                  "; программа не откроет в ней ни одного файла, и после «Старт» ребёнок увидит " +
                  Quoted(kTaskFileMissing);
    }
    if (problem.empty()) {
        // No heading has been opened yet, so a usable folder adds nothing to the report.
        return true;
    }
    sink.FileStarted(shown, "папка с заданиями и картинками");
    Found(sink, problem);
    sink.FileDone(false);
    return false;
}

void TFolderCheck::Run(TCheckSink& sink) const {
    const auto shown = [&](const std::string& path) {
        return shownFolder.empty() ? path : (shownFolder / path).string();
    };
    if (!CheckDataFolder(sink, shown(kDataFolder))) {
        return;
    }
    TPictureCheck pictures(folder);
    TLongestLevel levels(sink);
    for (std::string_view operation : kOperationCaptions) {
        const std::string caption(operation);
        const std::optional<std::string> taskFile = TaskFileFor(caption);
        // The dereference needs TaskFileFor to know every caption in kOperationCaptions.
        TTaskFileCheck(folder, shownFolder, *taskFile, caption, pictures).Run(levels);
    }
    levels.ReportUnreached(pictures, shown);
    sink.FileStarted(shown(kPlaceholderFile), "заглушка между вопросами");
    // The reference may point at the one missing state that Check resets, so it is read before any
    // further call to Check.
    const TPictureCheck::TState& state = pictures.Check(kPlaceholderFile);
    const std::string notBlanked = "между вопросами доски не очищаются, и у следующего вопроса "
                                   "остаются лишние картинки прошлого";
    // The kind is tested before the error, because Check clears error for Other, and a test of
    // error alone would let a folder or FIFO pass.
    if (state.file.kind == TFileKind::TKind::Other) {
        Found(sink, "заглушка — не обычный файл: " + state.file.word +
                        "; программа считает, что заглушки нет: " + notBlanked);
    } else if (state.file.kind != TFileKind::TKind::Regular) {
        // NoAccess ends here together with Missing: the program takes both for a file that is not
        // there.
        Found(sink, "заглушки нет: " + notBlanked);
    } else if (!state.error.empty()) {
        Found(sink, "заглушка не открывается: при каждом Ok ребёнок увидит ошибку " +
                        QuotedMessage(state.error));
    }
    sink.FileDone(false);
}
