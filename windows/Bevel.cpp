#include "Bevel.h"

#include <QPainter>

TBevel::TBevel(QWidget* parent, TStyle style) : QWidget(parent), style(style) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A paint handler has no one to tell of a failure: the frame stays as far as it was drawn.
void TBevel::paintEvent(QPaintEvent*) {
    try {
        QPainter painter(this);
        Draw(painter, rect());
    } catch (...) {
    }
}

void TBevel::Draw(QPainter& painter, QRect place) const {
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor topLeft = style == TStyle::Sunken ? shadow : highlight;
    const QColor bottomRight = style == TStyle::Sunken ? highlight : shadow;
    painter.fillRect(place.left(), place.top(), place.width(), 1, topLeft);
    painter.fillRect(place.left(), place.top(), 1, place.height(), topLeft);
    painter.fillRect(place.left(), place.bottom(), place.width(), 1, bottomRight);
    painter.fillRect(place.right(), place.top(), 1, place.height(), bottomRight);
}
