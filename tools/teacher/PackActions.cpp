/*
 * Sends the lessons folder out as a pack file and takes lessons in from one, with the dialogs and
 * status messages around both. Sending works from the files on disk, so it asks first when a text
 * is unsaved. Taking goes in a fixed order: unpack, check, show the teacher what was found, and
 * take the files after they agree. Neither function catches errors, so an exception reaches the
 * caller before any success message is shown.
 */
#include "PackActions.h"

#include "LessonsModel.h"
#include "TeacherWindow.h"
#include "WhoseLessons.h"
#include "tools/check/Report.h"
#include "tools/lessons/PackExport.h"
#include "tools/lessons/PackImport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <sstream>

namespace {

// Uses the system's file name encoding, as the model does for its folder. QString's toStdString
// would give UTF-8 whatever that encoding is.
std::filesystem::path PathOf(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

bool AnyUnsaved(const TLessonsModel& model) {
    for (int i = 0; i < TLessonsModel::kDocuments; ++i) {
        if (model.IsModified(i)) {
            return true;
        }
    }
    return false;
}

// Returns an empty string when the teacher cancels, which both callers take as a sign to stop
// quietly.
QString ChosenFile(TTeacherWindow& window, bool saving) {
    QFileDialog dialog(&window,
                       saving ? QStringLiteral("Отправить уроки") : QStringLiteral("Взять уроки"),
                       QDir::homePath(),
                       QStringLiteral("Уроки Тиквары (*%1 *.zip);;Все файлы (*)").arg(kPackSuffix));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A pack never replaces a file: the export says so rather than the dialog asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Файл:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Показывать:"));
    dialog.setLabelText(QFileDialog::Accept,
                        saving ? QStringLiteral("Сохранить") : QStringLiteral("Открыть"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    if (saving) {
        dialog.selectFile(QStringLiteral("уроки") + kPackSuffix);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    QString file = dialog.selectedFiles().front();
    // Done after the dialog has closed, so the name used may differ from the one typed: «уроки»
    // gains the suffix, «уроки.zip» stays. The test minds case, so «уроки.ZIP» gains it too.
    if (saving && !file.endsWith(QStringLiteral(".zip"))) {
        file += kPackSuffix;
    }
    return file;
}

} // namespace

void SendLessons(TTeacherWindow& window) {
    // The question is asked just when something is unsaved. Closing the box counts as a refusal,
    // because anything but Yes returns.
    if (AnyUnsaved(window.Model()) &&
        QMessageBox::question(&window, window.windowTitle(),
                              QStringLiteral("Есть несохранённые изменения: в пакет попадут "
                                             "файлы, как они сохранены. Отправить так?")) !=
            QMessageBox::Yes) {
        return;
    }
    const QString pack = ChosenFile(window, true);
    if (pack.isEmpty()) {
        return;
    }
    // The folder is passed rather than the texts in the editors, which is why unsaved changes stay
    // out of the pack.
    const auto names = ExportPack(window.Model().Folder(), PathOf(pack));
    window.statusBar()->showMessage(QStringLiteral("Уроки отправлены в «%1»: файлов %2.")
                                        .arg(QDir::toNativeSeparators(pack))
                                        .arg(names.size()));
}

void TakeLessons(TTeacherWindow& window, QString pack) {
    // The pack would be unpacked beside the folder, which may be writable when the folder is not.
    RefuseWritingIfReadOnly(window);
    // A caller that already knows the file passes it and no file dialog opens.
    if (pack.isEmpty()) {
        pack = ChosenFile(window, false);
    }
    if (pack.isEmpty()) {
        return;
    }
    TLessonsModel& model = window.Model();
    // The import needs its steps in this order: Check and Names are used after Unpack, and Take
    // comes last, once the teacher has agreed.
    TPackImport import(PathOf(pack), model.Folder());
    import.Unpack();
    // The report writes into a string, so the findings can be shown in the message box. An empty
    // string is read below as nothing found.
    std::ostringstream found;
    TReport report(found, true);
    import.Check(report);
    const QString findings = found.str().empty() ? QStringLiteral("Проверка ничего не нашла.")
                                                 : QStringLiteral("Проверка нашла:\n") +
                                                       QString::fromStdString(found.str());
    QMessageBox question(QMessageBox::Question, window.windowTitle(),
                         QStringLiteral("В пакете «%1» файлов: %2. Взять их в папку «%3»? "
                                        "Файлы, которые они заменят, останутся в истории версий.")
                             .arg(QFileInfo(pack).fileName())
                             .arg(import.Names().size())
                             .arg(window.Folder()),
                         QMessageBox::NoButton, &window);
    question.setDetailedText(findings);
    // The full list can be long, so it goes into the details and a short pointer to it stands
    // here. With nothing found, the one sentence serves in both places.
    question.setInformativeText(found.str().empty()
                                    ? findings
                                    : QStringLiteral("Проверка нашла, что "
                                                     "поправить: см. подробности."));
    QPushButton* take = question.addButton(QStringLiteral("Взять"), QMessageBox::AcceptRole);
    question.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    question.exec();
    // Compared by button, since the box has buttons of its own instead of standard ones. Closing
    // it with Escape also ends here, before Take.
    if (question.clickedButton() != take) {
        return;
    }
    const auto taken = import.Take();
    // An open text with no changes is read again at once; one being edited is settled as any
    // change on disk is, by the model's watch.
    if (!AnyUnsaved(model)) {
        // Opening the folder reads all four task files again, so one unsaved text is enough to
        // hold it back, even when the other three are unchanged.
        window.OpenFolder(model.Folder());
    }
    // Two counts are shown because Take reports the files it took, which is a separate number from
    // the files in the pack.
    window.statusBar()->showMessage(QStringLiteral("Из пакета взято файлов: %1 из %2.")
                                        .arg(taken.size())
                                        .arg(import.Names().size()));
}
