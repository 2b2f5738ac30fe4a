#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

// An opaque panel filled with its colour, its caption on one line centred both ways in its
// font, and an edge: a raised one-pixel edge, or two sunken edges of 3 px one inside the other.
// It takes no focus and reacts to no input. Assistive technology reads it as a label named by
// its caption and described by its control name.
class TCaptionPanel : public QWidget {
public:
    enum class TEdge { Raised, DoubleSunken };
    TCaptionPanel(QWidget* parent, TEdge edge = TEdge::Raised);

    void SetCaption(const QString& caption); // repaints
    QString Caption() const { return caption; }
    void SetColour(const QColor& colour);
    QColor Colour() const { return colour; }
    void SetTextColour(const QColor& colour);
    QColor TextColour() const { return textColour; }
    TEdge Edge() const { return edge; }
    int EdgeWidth() const { return edge == TEdge::Raised ? 1 : 6; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TEdge edge;
    QString caption;
    QColor colour;
    QColor textColour;
};
