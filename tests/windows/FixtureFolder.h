#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTemporaryDir>

// A fresh working folder for one test, made current while the object lives, into which the
// test writes the data folder "ris" that the quiz reads.
class TFixtureFolder {
public:
    TFixtureFolder();
    ~TFixtureFolder();

    void Write(const QString& relativePath, const QByteArray& bytes);
    // Copies one of the picture fixtures (see tests/picture/fixtures/README.md).
    void CopyPicture(const QString& fixture, const QString& relativePath);
    // A 41 x 41 picture of one colour, a cell's size.
    void WritePicture(const QString& relativePath, const QColor& colour);
    QString Path() const { return folder.path(); }

private:
    QTemporaryDir folder;
    QString previous;
};
