#include "Tile.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QTimer>

namespace {

class TTileAccessible : public QAccessibleWidget {
public:
    explicit TTileAccessible(TTile* tile) : QAccessibleWidget(tile, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    // The click runs from the event loop, as a pointer's would: an error box it opens must not
    // hold the assistive technology's call unanswered.
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        auto* tile = static_cast<TTile*>(widget());
        QTimer::singleShot(0, tile, [tile] { tile->Click(); });
    }
};

// TTile has no meta-object of its own, so Qt asks by the name "QWidget" and the object itself
// tells a tile apart.
QAccessibleInterface* TileInterface(const QString&, QObject* object) {
    if (auto* tile = dynamic_cast<TTile*>(object)) {
        return new TTileAccessible(tile);
    }
    return nullptr;
}

} // namespace

TTile::TTile(QWidget* parent) : TPictureCell(parent, TPlacement::TopLeft) {
    setCursor(Qt::PointingHandCursor);
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(TileInterface), true);
}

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
