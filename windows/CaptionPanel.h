#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// An opaque panel filled with its colour, its caption on one line centred both ways in its
// font, and an edge: a raised one-pixel edge, or two sunken edges of 3 px one inside the other.
// A caption wider than the panel's interior is cut with "…", or, when it is one of the
// program's own texts, drawn in a smaller size of the panel's font until it fits. It takes no
// focus and reacts to no input. Assistive technology reads it as a label named by the caption
// it shows and described by its control name.
class TCaptionPanel : public QWidget {
public:
    enum class TEdge { Raised, DoubleSunken };
    // Cut: a text from a file, shown at the panel's font size. Shrink: a text of the program's
    // own, which should be read whole.
    enum class TFit { Cut, Shrink };
    TCaptionPanel(QWidget* parent, TEdge edge = TEdge::Raised);

    void SetCaption(const QString& caption, TFit fit = TFit::Cut); // repaints
    QString Caption() const { return caption; }                    // whole, as given
    QString ShownText() const { return shown; }                    // as drawn
    QFont ShownFont() const { return shownFont; }
    void SetColour(const QColor& colour);
    QColor Colour() const { return colour; }
    void SetTextColour(const QColor& colour);
    QColor TextColour() const { return textColour; }
    int EdgeWidth() const { return edge == TEdge::Raised ? 1 : 6; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Paint();
    void Fit() noexcept;
    QRect Interior() const;

    TEdge edge;
    TFit fit = TFit::Cut;
    QString caption;
    QString shown;
    QFont shownFont;
    QColor colour;
    QColor textColour;
};
