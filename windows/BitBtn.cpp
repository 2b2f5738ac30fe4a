#include "BitBtn.h"

#include "GuardedPaint.h"
#include "NamedAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>

namespace {

// A button shows a handful of looks: enabled or not, pressed, focused, under the pointer.
constexpr qsizetype kMostLooks = 16;

// As Qt's own push buttons read, with the name action.
class TBitBtnAccessible : public TNamedAccessible<QAccessibleWidget> {
public:
    explicit TBitBtnAccessible(TBitBtn* button) : TNamedAccessible(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && Button()->accessibleName().isEmpty()) {
            return Button()->text().remove(QLatin1Char('&'));
        }
        return TNamedAccessible::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = TNamedAccessible::state();
        state.pressed = Button()->isDown();
        state.defaultButton = Button()->isDefault();
        return state;
    }

    // Pressing first, and only while the button can be pressed.
    QStringList actionNames() const override {
        QStringList names = TNamedAccessible::actionNames();
        if (Button()->isEnabled()) {
            names.prepend(pressAction());
        }
        return names;
    }

    // A click as the pointer's, from the event loop: the call returns before the press is made.
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (Button()->isEnabled()) {
                Button()->animateClick();
            }
            return;
        }
        TNamedAccessible::doAction(action);
    }

private:
    TBitBtn* Button() const { return static_cast<TBitBtn*>(widget()); }
};

// TBitBtn has no meta-object of its own, so Qt asks by the name "QPushButton" and the object
// itself tells the button apart.
QAccessibleInterface* BitBtnInterface(const QString&, QObject* object) {
    if (auto* button = dynamic_cast<TBitBtn*>(object)) {
        return new TBitBtnAccessible(button);
    }
    return nullptr;
}

} // namespace

// The caption is set once the button is one: Qt reads a button whose caption changes, and keeps
// the interface it made then, which would be a plain push button's while it is being built.
TBitBtn::TBitBtn(const QString& text, QWidget* parent) : QPushButton(parent) {
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(BitBtnInterface), true);
    setText(text);
}

void TBitBtn::paintEvent(QPaintEvent*) {
    GuardedPaint(*this, [&](QPainter& painter) { painter.drawPixmap(0, 0, Look()); });
}

// The style's drawing depends on more than the button's option: another style, all of it.
void TBitBtn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange) {
        looks.clear();
    }
    QPushButton::changeEvent(event);
}

void TBitBtn::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    }
    QPushButton::focusInEvent(event);
}

// Qt's button repaints itself at once when it is pressed, a pass of the window's repaint manager
// and a flush of its own, and again when it is released. Asked for instead, the pressed look
// comes with the next repaint: before the release when the event loop runs between the two, as
// it does for a click by hand, and otherwise in the release's one repaint. The release still
// repaints at once, so that the button is up before what the click does, an error box too.
void TBitBtn::mousePressEvent(QMouseEvent* event) {
    setUpdatesEnabled(false);
    QPushButton::mousePressEvent(event);
    setUpdatesEnabled(true);
}

const QPixmap& TBitBtn::Look() {
    QStyleOptionButton option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatioF();
    for (const TLook& look : looks) {
        if (look.state == option.state && look.features == option.features && look.size == size() &&
            look.ratio == ratio && look.palette == option.palette.cacheKey() &&
            look.text == option.text && look.font == font()) {
            return look.drawn;
        }
    }
    QPixmap drawn(size() * ratio);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    // As a painter on the widget itself starts.
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.setBrush(palette().brush(backgroundRole()));
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    painter.end();
    if (looks.size() >= kMostLooks) {
        looks.clear();
    }
    looks.append({option.state, option.features, size(), ratio, option.palette.cacheKey(),
                  option.text, font(), drawn});
    return looks.last().drawn;
}
