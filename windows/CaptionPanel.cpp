#include "CaptionPanel.h"

#include <QPainter>

namespace {

void DrawEdge(QPainter& painter, QRect rect, const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
}

} // namespace

TCaptionPanel::TCaptionPanel(QWidget* parent, TEdge edge)
    : QWidget(parent), edge(edge), colour(palette().color(QPalette::Button)),
      textColour(palette().color(QPalette::WindowText)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCaptionPanel::SetCaption(const QString& text) {
    if (text == caption)
        return;
    caption = text;
    update();
}

void TCaptionPanel::SetColour(const QColor& fill) {
    colour = fill;
    update();
}

void TCaptionPanel::SetTextColour(const QColor& text) {
    textColour = text;
    update();
}

void TCaptionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    QRect ring = rect();
    for (int i = 0; i < EdgeWidth(); ++i) {
        if (edge == TEdge::Raised)
            DrawEdge(painter, ring, highlight, shadow);
        else
            DrawEdge(painter, ring, shadow, highlight);
        ring.adjust(1, 1, -1, -1);
    }
    if (caption.isEmpty())
        return;
    painter.setClipRect(ring);
    painter.setPen(textColour);
    painter.setFont(font());
    painter.drawText(ring, Qt::AlignCenter | Qt::TextSingleLine, caption);
}
