#include "FolderCheck.h"

#include "CheckSink.h"
#include "PictureCheck.h"
#include "Quoting.h"
#include "TaskFileCheck.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"

#include <optional>
#include <string>
#include <system_error>

namespace {

const std::string kDataFolder = "ris";

void Found(TCheckSink& sink, std::string text) {
    sink.Found({TSeverity::Error, 0, 0, std::move(text)});
}

} // namespace

TFolderCheck::TFolderCheck(std::filesystem::path folder, std::filesystem::path shownFolder)
    : folder(std::move(folder)), shownFolder(std::move(shownFolder)) {}

void TFolderCheck::Run(TCheckSink& sink) const {
    const auto shown = [&](const std::string& path) {
        return shownFolder.empty() ? path : (shownFolder / path).string();
    };
    std::error_code failed;
    if (!std::filesystem::is_directory(folder / kDataFolder, failed)) {
        sink.FileStarted(shown(kDataFolder), "папка с заданиями и картинками");
        Found(sink, "папки нет: программа не найдёт ни одного файла заданий");
        sink.FileDone(false);
        return;
    }
    TPictureCheck pictures(folder);
    for (std::string_view operation : kOperationCaptions) {
        const std::string caption(operation);
        const std::optional<std::string> taskFile = TaskFileFor(caption);
        TTaskFileCheck(folder, shownFolder, *taskFile, caption, pictures).Run(sink);
    }
    sink.FileStarted(shown(kPlaceholderFile), "заглушка между вопросами");
    const TPictureCheck::TState& state = pictures.Check(kPlaceholderFile);
    if (state.file.kind != TFileKind::TKind::Regular) {
        Found(sink, "заглушки нет: между вопросами доски не очищаются, и у следующего вопроса "
                    "остаются лишние картинки прошлого");
    } else if (!state.error.empty()) {
        Found(sink, "заглушка не открывается: при каждом Ok ребёнок увидит ошибку " +
                        QuotedMessage(state.error));
    }
    sink.FileDone(false);
}
