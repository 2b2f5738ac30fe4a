#include "Tile.h"

#include "PictureCellAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace {

class TTileAccessible : public TPictureCellAccessible {
public:
    explicit TTileAccessible(TTile* tile) : TPictureCellAccessible(tile, QAccessible::Button) {}

    // Focused by Tab and the arrows, though not by Qt's own rules (TForm3::focusNextPrevChild).
    QAccessible::State state() const override {
        QAccessible::State state = TPictureCellAccessible::state();
        state.focusable = true;
        return state;
    }

    // Pressing first: a braille display's routing key runs the first action.
    QStringList actionNames() const override {
        return QStringList{pressAction()} + TPictureCellAccessible::actionNames();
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

void TTile::keyPressEvent(QKeyEvent* event) {
    const auto key = static_cast<Qt::Key>(event->key());
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (!event->isAutoRepeat()) {
            Click();
        }
        return;
    }
    if (plain && arrowed &&
        (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        arrowed(key);
        return;
    }
    TPictureCell::keyPressEvent(event);
}

// QWidget's own handlers would repaint the tile itself, which the board paints.
void TTile::focusInEvent(QFocusEvent*) {
    if (marking) {
        marking(true);
    }
}

void TTile::focusOutEvent(QFocusEvent*) {
    if (marking) {
        marking(false);
    }
}
