#include "PictureCell.h"

#include "QtImage.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <memory>

namespace {

// QPainter converts a 24-bit image to its own format at every draw, all of it even when only a
// few pixels are drawn: the stretched background was converted whole at every repaint of a cell
// in front of it. The cells of a fill all show one decoded picture, so the last conversion is
// kept for the next cell to share.
QImage PaintReady(const std::shared_ptr<const TImage>& image) {
    static std::weak_ptr<const TImage> lastImage;
    static QImage lastReady;
    if (!image)
        return {};
    if (lastImage.lock() != image) {
        lastReady = ToQImage(image).convertToFormat(QImage::Format_RGB32);
        lastImage = image;
    }
    return lastReady;
}

} // namespace

TPictureCell::TPictureCell(QWidget* parent, TPlacement placement)
    : QWidget(parent), placement(placement) {
    // A stretched picture covers the whole cell, so what lies under it need not be painted
    // first at every repaint of a cell in front of it.
    if (placement == TPlacement::Stretched)
        setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPictureCell::SetPicture(const TPicture& shown) {
    picture = shown;
    drawn = QImage();
    update();
}

void TPictureCell::paintEvent(QPaintEvent* event) {
    if (!picture) {
        if (placement == TPlacement::Stretched)
            QPainter(this).fillRect(rect(), palette().window());
        return;
    }
    // The stretched picture is held in the display's own pixels: held at the window's size, it
    // would be scaled a second time on a display of higher density.
    const qreal ratio = devicePixelRatioF();
    if (placement == TPlacement::Stretched) {
        // Drawn scaled, a picture goes through the painter's transformed fill at every repaint,
        // at several times the cost of a copy. Scaled before it is converted, the picture is
        // never held twice at 32 bits.
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (drawn.size() != pixels) {
            drawn = ToQImage(picture->Image())
                        .scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                        .convertToFormat(QImage::Format_RGB32);
            drawn.setDevicePixelRatio(ratio);
        }
    } else if (drawn.isNull()) {
        drawn = PaintReady(picture->Image());
    }
    QPainter painter(this);
    switch (placement) {
    case TPlacement::TopLeft:
        painter.drawImage(0, 0, drawn);
        break;
    case TPlacement::Centred:
        // Integer division truncates toward zero, so a picture one pixel larger than the cell
        // still starts at the corner.
        painter.drawImage((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn);
        break;
    case TPlacement::Stretched:
        // Under scattered cells, one draw would go through all the clip's spans at once, and
        // past a hundred spans the painter hands them to a thread pool: draw part by part.
        for (const QRect& part : event->region())
            painter.drawImage(part.topLeft(), drawn,
                              QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
        break;
    }
}
