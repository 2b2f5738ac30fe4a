#include "QtImage.h"

#include "picture/Picture.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace {

using TKeeper = std::shared_ptr<const TImage>;

void ReleaseImage(void* keeper) { delete static_cast<TKeeper*>(keeper); }

// Drawn in one piece, a window-sized image is shared out among Qt's thread pool, whose threads
// then stay for the program's life, each with its stack and its own malloc arena. Bands of this
// many rows are drawn on the calling thread alone.
constexpr int kBandRows = 64;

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

QImage StretchedRgb32(std::shared_ptr<const TImage> image, QSize pixels) {
    if (!image || image->width <= 0 || image->height <= 0 || pixels.isEmpty()) {
        return {};
    }
    const bool indexed = image->format == TImage::TFormat::Indexed8;
    const QImage source = ToQImage(std::move(image));
    // scaled() keeps an indexed picture at 8 bits and picks its pixels by another rule than the
    // painter does; a picture of 8 bits costs little to hold twice.
    if (indexed) {
        return source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }
    // What scaled() does for a picture of 24 bits, with the result at 32 bits at once: the same
    // scale on a painter without smoothing, over a black image.
    QImage stretched(pixels, QImage::Format_RGB32);
    stretched.fill(Qt::black);
    QPainter painter(&stretched);
    const QTransform scale = QTransform::fromScale(qreal(pixels.width()) / source.width(),
                                                   qreal(pixels.height()) / source.height());
    for (int top = 0; top < pixels.height(); top += kBandRows) {
        painter.resetTransform();
        painter.setClipRect(
            QRect(0, top, pixels.width(), std::min(kBandRows, pixels.height() - top)));
        painter.setTransform(scale);
        painter.drawImage(QPointF(0, 0), source);
    }
    return stretched;
}
