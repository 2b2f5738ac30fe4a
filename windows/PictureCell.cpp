#include "PictureCell.h"

#include "QtImage.h"

#include <QImage>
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
    : QWidget(parent), placement(placement) {}

void TPictureCell::SetPicture(const TPicture& shown) {
    picture = shown;
    drawn = QImage();
    update();
}

void TPictureCell::paintEvent(QPaintEvent*) {
    if (!picture)
        return;
    if (drawn.isNull())
        drawn = PaintReady(picture->Image());
    const QImage& image = drawn;
    QPainter painter(this);
    switch (placement) {
    case TPlacement::TopLeft:
        painter.drawImage(0, 0, image);
        break;
    case TPlacement::Centred:
        // Integer division truncates toward zero, so a picture one pixel larger than the cell
        // still starts at the corner.
        painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
        break;
    case TPlacement::Stretched:
        painter.drawImage(rect(), image);
        break;
    }
}
