#include "PictureCell.h"

#include "QtImage.h"

#include <QImage>
#include <QPainter>

TPictureCell::TPictureCell(QWidget* parent, TPlacement placement)
    : QWidget(parent), placement(placement) {}

void TPictureCell::SetPicture(const TPicture& shown) {
    picture = shown;
    update();
}

void TPictureCell::paintEvent(QPaintEvent*) {
    if (!picture)
        return;
    const QImage image = ToQImage(picture->Image());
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
