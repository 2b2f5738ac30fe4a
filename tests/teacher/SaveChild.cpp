// A window's save to be killed: tikvara-teacher-save-child FOLDER TEXT opens the lessons model on
// FOLDER, types the UTF-8 text of the file TEXT into the addition file, waits for its draft,
// says "ready" and saves. tikvara-teacher-save-child --offered FOLDER says "offered" when the
// model offers a draft for the addition file, and "none" when it does not.

#include "tools/teacher/LessonsModel.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    TLessonsModel model;
    if (argc == 3 && std::strcmp(argv[1], "--offered") == 0) {
        model.Open(std::filesystem::path(argv[2]));
        std::puts(model.Draft(0) ? "offered" : "none");
        return 0;
    }
    if (argc != 3) {
        return 2;
    }
    QFile text(QFile::decodeName(argv[2]));
    if (!text.open(QIODevice::ReadOnly)) {
        return 2;
    }
    model.Open(std::filesystem::path(argv[1]));
    model.SetText(0, QString::fromUtf8(text.readAll()));
    model.WriteDrafts();
    std::puts("ready");
    std::fflush(stdout);
    model.Save(0);
    std::puts("saved");
    return 0;
}
