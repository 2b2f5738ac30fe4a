// tikvara-teacher [FOLDER | PACK]: the teacher's window on FOLDER, the one that holds "ris", or by
// default on the user's lessons folder, which the first start makes from the installed samples; a
// lesson pack PACK is offered to be taken into that folder.

#include "LessonsFolder.h"
#include "PackActions.h"
#include "QtTranslations.h"
#include "TeacherWindow.h"
#include "WhoseLessons.h"
#include "qtshared/ErrorBox.h"
#include "tools/lessons/ClassLessons.h"
#include "tools/lessons/PackCommand.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace {

// The program is installed beside this one; elsewhere, as in a build tree, it is on the PATH.
QString ProgramPath() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/tikvara");
    if (QFileInfo(beside).isExecutable()) {
        return beside;
    }
    const QString found = QStandardPaths::findExecutable(QStringLiteral("tikvara"));
    return found.isEmpty() ? beside : found;
}

QString SamplesFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/") +
                           QStringLiteral(TIKVARA_SAMPLES_FROM_PROGRAM));
}

} // namespace

int main(int argc, char** argv) {
    // The pack commands run before any Qt application exists, so that they need no display.
    if (const std::optional<int> status = RunPackCommand(
            std::vector<std::string>(argv, argv + argc),
            LessonsFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")).string(), std::cerr)) {
        return *status;
    }
    QApplication application(argc, argv);
    InstallQtTranslations();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 2) {
        TErrorBox::Show(QStringLiteral("Использование: tikvara-teacher [ПАПКА | ПАКЕТ]"));
        return 2;
    }
    // A lesson pack opened from the file manager is taken into the user's own lessons.
    QString pack;
    if (arguments.size() == 2 && QFileInfo(arguments[1]).isFile()) {
        pack = arguments[1];
    }
    SetSamplesFolder(QFile::encodeName(SamplesFolder()).toStdString());
    TTeacherWindow window(ProgramPath());
    // Paths as the bytes they are, so that a folder whose name is no UTF-8 is found.
    std::filesystem::path folder;
    QString made;
    if (arguments.size() == 2 && pack.isEmpty()) {
        folder = argv[1];
    } else {
        // Without a lessons folder of its own the teacher can still look at the samples.
        folder = QFile::encodeName(SamplesFolder()).toStdString();
        const std::filesystem::path lessons =
            LessonsFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        TErrorBox::Guard([&] {
            if (lessons.empty()) {
                throw std::runtime_error("не задана переменная HOME: папку уроков негде создать");
            }
            // A class's lessons, where an administrator put some, come before the samples.
            const std::filesystem::path source =
                LessonsSource(std::getenv("XDG_DATA_DIRS"), folder);
            const auto copied = MakeLessonsFolder(source, lessons);
            const QString from =
                source == folder ? QStringLiteral("образцов") : QStringLiteral("уроков класса");
            folder = lessons;
            if (!copied.empty()) {
                made = QStringLiteral("Папка уроков создана из %1: %2 (файлов: %3)")
                           .arg(from)
                           .arg(QFile::decodeName(QByteArray::fromStdString(lessons.string())))
                           .arg(copied.size());
            }
        });
    }
    TErrorBox::Guard([&] { window.OpenFolder(folder); });
    window.show();
    if (!made.isEmpty()) {
        window.statusBar()->showMessage(made);
    }
    if (!pack.isEmpty()) {
        QTimer::singleShot(0, &window,
                           [&] { TErrorBox::Guard([&] { TakeLessons(window, pack); }); });
    }
    return application.exec();
}
