#include "Bevel.h"

#include <QPainter>

TBevel::TBevel(QWidget* parent, TStyle style) : QWidget(parent), style(style) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A paint handler has no one to tell of a failure: the frame stays as far as it was drawn.
void TBevel::paintEvent(QPaintEvent*) {
    try {
        Paint();
    } catch (...) {
    }
}

void TBevel::Paint() {
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor topLeft = style == TStyle::Sunken ? shadow : highlight;
    const QColor bottomRight = style == TStyle::Sunken ? highlight : shadow;
    QPainter painter(this);
    painter.fillRect(0, 0, width(), 1, topLeft);
    painter.fillRect(0, 0, 1, height(), topLeft);
    painter.fillRect(0, height() - 1, width(), 1, bottomRight);
    painter.fillRect(width() - 1, 0, 1, height(), bottomRight);
}
