/*
 * Gives a test a temporary directory as the process's working directory and fills it with files.
 * The constructor notes the old directory before it switches, and the destructor switches back.
 * CopyPicture and WritePicture only obtain bytes; both hand them to Write, which makes the missing
 * parent folders.
 */
#include "FixtureFolder.h"

#include "JpegWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

TFixtureFolder::TFixtureFolder() : previous(QDir::currentPath()) {
    if (!folder.isValid() || !QDir::setCurrent(folder.path())) {
        throw std::runtime_error("cannot make a working folder for the test");
    }
}

// Runs before the members are destroyed, so the directory is no longer current when QTemporaryDir
// removes it.
TFixtureFolder::~TFixtureFolder() { QDir::setCurrent(previous); }

void TFixtureFolder::Write(const QString& relativePath, const QByteArray& bytes) {
    const QString path = folder.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

void TFixtureFolder::CopyPicture(const QString& fixture, const QString& relativePath) {
    QFile source(QStringLiteral(TIKVARA_PICTURE_FIXTURES "/") + fixture);
    if (!source.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("no picture fixture " + fixture.toStdString());
    }
    Write(relativePath, source.readAll());
}

void TFixtureFolder::WritePicture(const QString& relativePath, const QColor& colour) {
    Write(relativePath, SolidJpeg(QSize(41, 41), colour));
}
