#include "CaptionPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

// A screen reader reads a panel as a label: its caption is its name, and its control name
// tells it from the other panels. The caption is only painted, so no stock interface knows it.
class TCaptionPanelAccessible : public QAccessibleWidget {
public:
    explicit TCaptionPanelAccessible(TCaptionPanel* panel)
        : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        const auto* panel = static_cast<const TCaptionPanel*>(widget());
        switch (kind) {
        case QAccessible::Name:
            return panel->Caption();
        case QAccessible::Description:
            return panel->objectName();
        default:
            return QAccessibleWidget::text(kind);
        }
    }
};

// TCaptionPanel has no meta-object of its own, so Qt asks by the name "QWidget" and the object
// itself tells a panel apart.
QAccessibleInterface* PanelInterface(const QString&, QObject* object) {
    if (auto* panel = dynamic_cast<TCaptionPanel*>(object)) {
        return new TCaptionPanelAccessible(panel);
    }
    return nullptr;
}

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
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(PanelInterface), true);
}

void TCaptionPanel::SetCaption(const QString& text) {
    if (text == caption) {
        return;
    }
    caption = text;
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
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
        if (edge == TEdge::Raised) {
            DrawEdge(painter, ring, highlight, shadow);
        } else {
            DrawEdge(painter, ring, shadow, highlight);
        }
        ring.adjust(1, 1, -1, -1);
    }
    if (caption.isEmpty()) {
        return;
    }
    painter.setClipRect(ring);
    painter.setPen(textColour);
    painter.setFont(font());
    painter.drawText(ring, Qt::AlignCenter | Qt::TextSingleLine, caption);
}
