#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <filesystem>
#include <stdexcept>

// The Qt side of adding a teacher's picture: any picture Qt can read, with its EXIF rotation,
// fitted whole into a board cell, and written by the picture library's encoder as a baseline JPEG
// that the program's decoder reads.

// A picture that cannot be read or written; what() is the teacher's message.
class TCellPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The picture scaled down (never up) to fit the cell, keeping its proportions, and centred on a
// cell-sized card of the background colour.
QImage FitToCell(const QImage& picture, const QColor& background);
// The colour behind the placeholder's drawing, so that a fitted picture's margins match it:
// its top-left pixel, or white when there is no placeholder that Qt can read.
QColor PlaceholderBackground(const std::filesystem::path& placeholder);
// EncodeBaselineJpeg of the image. Throws TCellPictureError.
QByteArray BaselineJpeg(const QImage& image);
// Reads a picture file of any format Qt knows, by its content. Throws TCellPictureError.
QImage ReadAnyPicture(const QString& path);
