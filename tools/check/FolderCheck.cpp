#include "FolderCheck.h"

#include "CheckResult.h"
#include "PictureCheck.h"
#include "Report.h"
#include "TaskFileCheck.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"

#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace {

const std::string kDataFolder = "ris";

} // namespace

TFolderCheck::TFolderCheck(std::filesystem::path folder, std::filesystem::path shownFolder)
    : folder(std::move(folder)), shownFolder(std::move(shownFolder)) {}

void TFolderCheck::Run(TReport& report) const {
    const auto shown = [&](const std::string& path) {
        return shownFolder.empty() ? path : (shownFolder / path).string();
    };
    std::error_code failed;
    if (!std::filesystem::is_directory(folder / kDataFolder, failed)) {
        TFileResult data{shown(kDataFolder), "папка с заданиями и картинками", false, {}, {}};
        data.findings.push_back(
            {TSeverity::Error, 0, "папки нет: программа не найдёт ни одного файла заданий"});
        report.Add(std::move(data));
        return;
    }
    TPictureCheck pictures(folder);
    for (std::string_view operation : kOperationCaptions) {
        const std::string caption(operation);
        const std::optional<std::string> taskFile = TaskFileFor(caption);
        report.Add(TTaskFileCheck(folder, shownFolder, *taskFile, caption, pictures).Run());
    }
    TFileResult placeholder{shown(kPlaceholderFile), "заглушка между вопросами", false, {}, {}};
    const TPictureCheck::TState& state = pictures.Check(kPlaceholderFile);
    if (!state.exists) {
        placeholder.findings.push_back(
            {TSeverity::Error, 0,
             "заглушки нет: между вопросами доски не очищаются, и у следующего вопроса остаются "
             "лишние картинки прошлого"});
    } else if (!state.error.empty()) {
        placeholder.findings.push_back(
            {TSeverity::Error, 0,
             "заглушка не открывается: при каждом Ok ребёнок увидит ошибку «" + state.error + "»"});
    }
    report.Add(std::move(placeholder));
}
