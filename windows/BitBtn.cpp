#include "BitBtn.h"

#include "GuardedPaint.h"

#include <QEvent>

namespace {

// A button shows a handful of looks: enabled or not, pressed, focused, under the pointer.
constexpr qsizetype kMostLooks = 16;

} // namespace

TBitBtn::TBitBtn(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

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
