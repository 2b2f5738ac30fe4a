// Paints the pictures that Tikvara ships and writes them into the source tree, where they are
// committed: the windows' built-in pictures, the sample data's question pictures and placeholder,
// and the launcher icons. Run by hand (the "pictures" target) after changing a drawing.

#include "QuestionPictures.h"
#include "WindowPictures.h"
#include "quiz/Rules.h"
#include "windows/BuiltInPictureFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QString>
#include <cstdio>
#include <stdexcept>

namespace {

const int kIconSizes[] = {32, 48, 64, 128, 256};

void MakeFolderFor(const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        throw std::runtime_error("cannot make the folder for " + path.toStdString());
    }
}

// Qt's own JPEG writer always halves the colour resolution, which smears the outlines of a
// 41-pixel picture; cjpeg keeps every colour sample and writes a plain baseline file.
void WriteJpeg(const QImage& image, const QString& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray ppm =
        QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1();
    for (int y = 0; y < rgb.height(); ++y) {
        ppm.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    }

    QProcess cjpeg;
    cjpeg.start("cjpeg", {"-quality", "92", "-sample", "1x1", "-baseline"});
    if (!cjpeg.waitForStarted()) {
        throw std::runtime_error("cannot run cjpeg (Debian package libjpeg-turbo-progs)");
    }
    cjpeg.write(ppm);
    cjpeg.closeWriteChannel();
    if (!cjpeg.waitForFinished() || cjpeg.exitStatus() != QProcess::NormalExit ||
        cjpeg.exitCode() != 0) {
        throw std::runtime_error("cjpeg failed for " + path.toStdString() + ": " +
                                 cjpeg.readAllStandardError().toStdString());
    }

    MakeFolderFor(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(cjpeg.readAllStandardOutput()) < 0) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

void WritePng(const QImage& image, const QString& path) {
    MakeFolderFor(path);
    if (!image.save(path, "PNG")) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

void Generate(const QDir& top) {
    const QDir windows(top.filePath("windows/pictures"));
    WriteJpeg(PaintSquare(), windows.filePath(kSquarePictureFile.name));
    WriteJpeg(PaintBackground(), windows.filePath(kBackgroundPictureFile.name));
    WriteJpeg(PaintLeaf(kLeafPictureFile.width, false), windows.filePath(kLeafPictureFile.name));

    // The sample data folder is data/ris, under the names the program reads.
    const QDir data(top.filePath("data"));
    int number = 1;
    for (const QImage& picture : QuestionPictures()) {
        WriteJpeg(picture, data.filePath(QString::fromStdString(PictureFileFor(number++))));
    }
    WriteJpeg(PlaceholderPicture(), data.filePath(QString::fromStdString(kPlaceholderFile)));

    for (int size : kIconSizes) {
        WritePng(
            PaintLeaf(size, true),
            top.filePath(QStringLiteral("data/icons/hicolor/%1x%1/apps/tikvara.png").arg(size)));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <top of the source tree>\n", argv[0]);
        return 2;
    }
    try {
        Generate(QDir(QString::fromLocal8Bit(argv[1])));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
