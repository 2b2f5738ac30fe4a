#include "Tile.h"

#include "PictureCellAccessible.h"

#include <QMouseEvent>
#include <QTimer>

namespace {

class TTileAccessible : public TPictureCellAccessible {
public:
    explicit TTileAccessible(TTile* tile) : TPictureCellAccessible(tile, QAccessible::Button) {}

    QStringList actionNames() const override {
        return TPictureCellAccessible::actionNames() << pressAction();
    }

    // The click runs from the event loop, as a pointer's would: an error box it opens must not
    // hold the assistive technology's call unanswered.
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            TPictureCellAccessible::doAction(action);
            return;
        }
        auto* tile = static_cast<TTile*>(widget());
        QTimer::singleShot(0, tile, [tile] { tile->Click(); });
    }
};

} // namespace

TTile::TTile(QWidget* parent) : TPictureCell(parent, TPlacement::TopLeft) {
    setCursor(Qt::PointingHandCursor);
}

QAccessibleInterface* TTile::NewAccessible() { return new TTileAccessible(this); }

void TTile::Click() {
    if (clicked) {
        clicked();
    }
}

void TTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed = true;
    }
}

void TTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    const bool wasPressed = pressed;
    pressed = false;
    if (wasPressed && inside) {
        Click();
    }
}

// Qt's default turns the double-click into a second press, which would count a second tap.
void TTile::mouseDoubleClickEvent(QMouseEvent*) {}
