#pragma once
#include <QWidget>

class QPainter;

// A one-pixel frame drawn over its own rectangle and nothing else: sunken frames have their top
// and left sides in the button-shadow colour, raised ones in the button-highlight colour. It
// lets every mouse event through to whatever lies under it.
class TBevel : public QWidget {
public:
    enum class TStyle { Sunken, Raised };
    TBevel(QWidget* parent, TStyle style);

    // The frame as it paints itself, on a painter of something else, at place.
    void Draw(QPainter& painter, QRect place) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TStyle style;
};
