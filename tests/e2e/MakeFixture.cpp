// Writes the data folder that the end-to-end run plays: one addition question, 2+1=, on level 1,
// a red question picture and a green placeholder, so that a screenshot tells them apart from
// the light-blue square.

#include "JpegWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir ris(QString::fromLocal8Bit(argv[1]));
    // "\xB9" is "№" in CP1251, the task files' code page.
    const bool written =
        QDir().mkpath(ris.path()) &&
        Write(ris.filePath("slog.plv"), "\xB9"
                                        "1\r\n2+1=\r\n\r\n") &&
        Write(ris.filePath("1.jpg"), SolidJpeg(QSize(41, 41), QColor(220, 30, 30))) &&
        Write(ris.filePath("icon.jpg"), SolidJpeg(QSize(41, 41), QColor(30, 140, 40)));
    if (!written) {
        std::fprintf(stderr, "cannot write the data folder %s\n", argv[1]);
        return 1;
    }
    return 0;
}
