/*
 * Works out who owns the open lessons, shows it in the window's title and keeps the window from
 * changing lessons that are not writable. ShowWhoseLessons stores the verdict and its reason as
 * properties of the window; RefuseWritingIfReadOnly and the handler of replaced texts read them
 * from there.
 */
#include "WhoseLessons.h"

#include "LessonsFolder.h"
#include "LessonsModel.h"
#include "TaskEditor.h"
#include "TeacherWindow.h"
#include "tools/lessons/ClassLessons.h"
#include "tools/lessons/LessonsOwner.h"

#include <QAbstractButton>
#include <QAction>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <cstdlib>
#include <stdexcept>

namespace {

// Empty until SetSamplesFolder is called, so that call has to come before the first folder is
// opened.
std::filesystem::path& Samples() {
    static std::filesystem::path samples;
    return samples;
}

void KeepReadOnly(TTeacherWindow& window, bool readOnly) {
    for (int i = 0; i < TLessonsModel::kDocuments; ++i) {
        if (readOnly) {
            window.Editor(i)->Text()->setReadOnly(true);
        }
    }
    // Enabled again only when other lessons are opened: an editor's own state may still hold
    // its button back.
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->property(kWritesProperty).toBool()) {
            action->setEnabled(!readOnly);
        }
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (readOnly && button->property(kWritesProperty).toBool()) {
            button->setEnabled(false);
        }
    }
}

} // namespace

void SetSamplesFolder(std::filesystem::path samples) { Samples() = std::move(samples); }

void RefuseWritingIfReadOnly(const TTeacherWindow& window) {
    // Before ShowWhoseLessons has run the property is unset and reads as false, so nothing is
    // refused.
    if (window.property("lessonsReadOnly").toBool()) {
        throw std::runtime_error(window.property("lessonsReadOnlyWhy").toString().toStdString());
    }
}

void ShowWhoseLessons(TTeacherWindow& window) {
    const TLessonsOwner owner = OwnerOf(
        window.Model().Folder(), LessonsFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
        ClassLessonsFolder(std::getenv("XDG_DATA_DIRS")), Samples());
    window.setWindowTitle(QStringLiteral("Тиквара: задания — ") +
                          QString::fromStdString(owner.words));
    const bool readOnly = !owner.writable;
    window.setProperty("lessonsReadOnly", readOnly);
    window.setProperty("lessonsReadOnlyWhy", QString::fromStdString(owner.readOnly));
    KeepReadOnly(window, readOnly);
    if (readOnly) {
        window.statusBar()->showMessage(QString::fromStdString(owner.readOnly));
    }
    // An editor shows a text read again as editable when its file is; the folder still is not.
    if (!window.property("whoseWatched").toBool()) {
        // Connects once, however many folders are opened. The handler reads the property each time
        // instead of capturing readOnly, which would keep the first folder's answer.
        window.setProperty("whoseWatched", true);
        QObject::connect(&window.Model(), &TLessonsModel::TextReplaced, &window, [&window] {
            KeepReadOnly(window, window.property("lessonsReadOnly").toBool());
        });
    }
}
