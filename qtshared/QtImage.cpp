#include "qtshared/QtImage.h"

#include "picture/Picture.h"

#include <QImage>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <vector>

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
    // scaled() keeps an indexed picture at 8 bits and picks its pixels by another rule than the
    // painter does; a picture of 8 bits costs little to hold twice.
    if (indexed) {
        return ToQImage(std::move(image))
            .scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }
    // What scaled() does for a picture of 24 bits, with the result at 32 bits at once, written
    // out here: the painter that scaled() draws with samples the pixel under each target pixel's
    // centre in fixed point of 16 bits, and a painter of ours cost five times scaled()'s work.
    const TImage& rows = *image;
    const qreal stepX = 1 / (qreal(pixels.width()) / rows.width);
    const qreal stepY = 1 / (qreal(pixels.height()) / rows.height);
    constexpr qreal kFixed = 65536;
    // The same columns are taken from every row.
    std::vector<int> columns(static_cast<std::size_t>(pixels.width()));
    const int fixedStepX = int(stepX * kFixed);
    int fixedX = int((stepX * 0.5) * kFixed);
    for (int& column : columns) {
        column = 3 * std::clamp(fixedX >> 16, 0, rows.width - 1);
        fixedX += fixedStepX;
    }
    QImage stretched(pixels, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const int sourceY = std::clamp(int((stepY * (y + 0.5)) * kFixed) >> 16, 0, rows.height - 1);
        const std::uint8_t* source = rows.pixels.data() + std::size_t(sourceY) * rows.bytesPerLine;
        auto* target = reinterpret_cast<QRgb*>(stretched.scanLine(y));
        for (const int column : columns) {
            const std::uint8_t* pixel = source + column;
            *target++ = 0xff000000u | (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
        }
    }
    return stretched;
}
