/*
 * Lends a decoded picture's rows to a QImage by handing it a heap-held shared pointer as cleanup
 * argument, which ReleaseImage deletes with the last copy.
 */
#include "QtImage.h"

#include "picture/Picture.h"

#include <QImage>
#include <QList>

namespace {

using TKeeper = std::shared_ptr<const TImage>;

void ReleaseImage(void* keeper) { delete static_cast<TKeeper*>(keeper); }

} // namespace

QImage ToQImage(std::shared_ptr<const TImage> image) {
    if (!image || image->width <= 0 || image->height <= 0) {
        return {};
    }
    const bool indexed = image->format == TImage::TFormat::Indexed8;
    const uchar* rows = image->pixels.data();
    const int width = image->width;
    const int height = image->height;
    const int bytesPerLine = image->bytesPerLine;
    // The pointers and sizes are read before this move, which leaves image empty; the palette is
    // then reached through keeper.
    auto* keeper = new TKeeper(std::move(image));
    QImage result(rows, width, height, bytesPerLine,
                  indexed ? QImage::Format_Indexed8 : QImage::Format_RGB888, ReleaseImage, keeper);
    if (indexed) {
        const auto& palette = (*keeper)->palette;
        result.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    }
    return result;
}
