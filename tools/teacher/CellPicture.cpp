#include "CellPicture.h"

#include "file/FileError.h"
#include "file/WholeFile.h"
#include "picture/JpegEncoder.h"
#include "picture/Picture.h"
#include "quiz/Boards.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kLargestRead = 1024;
// A placeholder is a cell's picture; this is far more.
constexpr std::int64_t kLargestPlaceholder = 16 * 1024 * 1024;

} // namespace

QImage FitToCell(const QImage& picture, const QColor& background) {
    QImage card(kCellSide, kCellSide, QImage::Format_RGB888);
    card.fill(background);
    QImage fitted = picture;
    // One side too long is enough. A picture as high as the cell and twice as wide becomes half as
    // high, with a quarter of the cell left above and below.
    if (picture.width() > kCellSide || picture.height() > kCellSide) {
        fitted =
            picture.scaled(kCellSide, kCellSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPainter painter(&card);
    painter.drawImage((kCellSide - fitted.width()) / 2, (kCellSide - fitted.height()) / 2, fitted);
    return card;
}

QColor PlaceholderBackground(const std::filesystem::path& placeholder) {
    QImage drawn;
    try {
        // Read without waiting: a FIFO under the placeholder's name would keep Qt's reader waiting.
        drawn = QImage::fromData(
            QByteArray::fromStdString(ReadWholeFile(placeholder.string(), kLargestPlaceholder)));
    } catch (const TFileError&) {
        // A white margin then, as for a placeholder that Qt cannot read.
    }
    return drawn.isNull() ? QColor(Qt::white) : drawn.pixelColor(0, 0);
}

QByteArray BaselineJpeg(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // QImage's rows, like TImage's, are padded to whole 32-bit words.
    TImage rows;
    rows.width = rgb.width();
    rows.height = rgb.height();
    rows.bytesPerLine = static_cast<int>(rgb.bytesPerLine());
    rows.pixels.assign(rgb.constBits(), rgb.constBits() + rgb.sizeInBytes());
    try {
        const std::vector<std::uint8_t> jpeg = EncodeBaselineJpeg(rows);
        return QByteArray(reinterpret_cast<const char*>(jpeg.data()),
                          static_cast<qsizetype>(jpeg.size()));
    } catch (const TPictureError& error) {
        throw TCellPictureError(std::string("картинку не удалось записать: ") + error.what());
    }
}

QImage ReadAnyPicture(const QString& path) {
    // A named pipe or a device would keep the reader waiting.
    if (!QFileInfo(path).isFile()) {
        throw TCellPictureError("«" + path.toStdString() + "» — не файл картинки");
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // A photo is read at a fraction of its size where its format allows: the cell needs little.
    const QSize size = reader.size();
    // 4000 x 3000 is read as 1024 x 768. A reader that cannot tell the size gives -1 x -1, and the
    // picture is then read whole.
    if (size.width() > kLargestRead || size.height() > kLargestRead) {
        reader.setScaledSize(size.scaled(kLargestRead, kLargestRead, Qt::KeepAspectRatio));
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        throw TCellPictureError("картинку «" + path.toStdString() +
                                "» не удалось прочесть: " + reader.errorString().toStdString());
    }
    return picture;
}
