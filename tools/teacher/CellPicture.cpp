#include "CellPicture.h"

#include "file/FileError.h"
#include "file/WholeFile.h"
#include "quiz/Boards.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kQuality = 92;
constexpr int kLargestRead = 1024;
// A placeholder is a cell's picture; this is far more.
constexpr std::int64_t kLargestPlaceholder = 16 * 1024 * 1024;

struct TJpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr compressor) {
    auto* errors = reinterpret_cast<TJpegErrors*>(compressor->err);
    (*compressor->err->format_message)(compressor, errors->message);
    std::longjmp(errors->jump, 1);
}

// setjmp in a function of its own that holds no object with a destructor, as libjpeg's example
// does: longjmp skips destructors.
bool Compress(jpeg_compress_struct& compressor, const QImage& rgb, TJpegErrors& errors) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    compressor.image_width = static_cast<JDIMENSION>(rgb.width());
    compressor.image_height = static_cast<JDIMENSION>(rgb.height());
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, kQuality, TRUE);
    for (int component = 0; component < compressor.num_components; ++component) {
        compressor.comp_info[component].h_samp_factor = 1;
        compressor.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(compressor.next_scanline)));
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    return true;
}

} // namespace

QImage FitToCell(const QImage& picture, const QColor& background) {
    QImage card(kCellSide, kCellSide, QImage::Format_RGB888);
    card.fill(background);
    QImage fitted = picture;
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
    jpeg_compress_struct compressor{};
    TJpegErrors errors{};
    compressor.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ErrorExit;
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&compressor, &buffer, &length);
    const bool done = Compress(compressor, rgb, errors);
    jpeg_destroy_compress(&compressor);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
    if (!done) {
        throw TCellPictureError(std::string("картинку не удалось записать: ") + errors.message);
    }
    return QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(length));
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
