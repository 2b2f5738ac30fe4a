#include "Tile.h"

#include <QMouseEvent>

TTile::TTile(QWidget* parent) : TPictureCell(parent, TPlacement::TopLeft) {
    setCursor(Qt::PointingHandCursor);
}

void TTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed = true;
}

void TTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    const bool wasPressed = pressed;
    pressed = false;
    if (wasPressed && inside && clicked)
        clicked();
}

// Qt's default turns the double-click into a second press, which would count a second tap.
void TTile::mouseDoubleClickEvent(QMouseEvent*) {}
