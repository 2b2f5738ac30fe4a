/*
 * Paints three kinds of picture, each function making and returning its own image. The square and
 * the background take their sizes from the picture file constants, while PaintLeaf takes any size,
 * scales its painter to the 100-unit frame, lays the ground and then calls DrawLeaf on top of it.
 */
#include "WindowPictures.h"

#include "windows/BuiltInPictureFiles.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kLightBlue(166, 202, 240);
const QColor kSkyTop(135, 206, 250);
const QColor kSlateBottom(62, 72, 104);
const QColor kLeafGround(255, 210, 63);

// Leaves are drawn in a 100 x 100 frame and scaled, so every icon size shows the same leaf.
void DrawLeaf(QPainter& painter) {
    painter.save();
    // With the origin in the middle, the leaf can be laid out flat along the x axis, from -42 to
    // 42; the turn by -45 degrees then points its tip to the upper right.
    painter.translate(50, 50);
    painter.rotate(-45);

    const double length = 84;
    const double half = 24;
    const double left = -length / 2;
    QPainterPath blade;
    blade.moveTo(left, 0);
    blade.cubicTo(left + length * 0.25, -half * 1.25, left + length * 0.72, -half, left + length,
                  0);
    blade.cubicTo(left + length * 0.72, half, left + length * 0.25, half * 1.25, left, 0);

    QPen stemPen(QColor(94, 64, 30), 5.5, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(stemPen);
    // Drawn before the blade, which covers the inner end of the stem.
    painter.drawLine(QPointF(left - 9, 3), QPointF(left + 4, 0));

    QLinearGradient fill(0, -half, 0, half);
    fill.setColorAt(0, QColor(120, 200, 80));
    fill.setColorAt(1, QColor(40, 140, 50));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(25, 90, 30), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(blade);

    painter.setPen(QPen(QColor(200, 240, 170), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(left + 4, 0), QPointF(left + length * 0.88, 0));
    for (double at : {0.3, 0.5, 0.7}) {
        const double x = left + length * at;
        // The side veins shorten towards the tip as the blade narrows: 16.2 at 0.3 of the length,
        // 7.56 at 0.7.
        const double reach = half * (1.05 - at) * 0.9;
        painter.drawLine(QPointF(x, 0), QPointF(x + reach * 0.8, -reach));
        painter.drawLine(QPointF(x, 0), QPointF(x + reach * 0.8, reach));
    }
    painter.restore();
}

} // namespace

QImage PaintSquare() {
    QImage image(kSquarePictureFile.width, kSquarePictureFile.height, QImage::Format_RGB32);
    image.fill(kLightBlue);
    return image;
}

QImage PaintBackground() {
    QImage image(kBackgroundPictureFile.width, kBackgroundPictureFile.height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, image.height());
    gradient.setColorAt(0, kSkyTop);
    gradient.setColorAt(1, kSlateBottom);
    // Covers every pixel, so the image needs no fill beforehand.
    painter.fillRect(image.rect(), gradient);
    return image;
}

QImage PaintLeaf(int size, bool roundedGround) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Must precede the drawing: the corners outside a rounded ground keep this value.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 100.0, size / 100.0);
    if (roundedGround) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kLeafGround);
        painter.drawRoundedRect(QRectF(2, 2, 96, 96), 18, 18);
    } else {
        painter.fillRect(QRectF(0, 0, 100, 100), kLeafGround);
    }
    DrawLeaf(painter);
    return image;
}
