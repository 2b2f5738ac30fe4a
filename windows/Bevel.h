#pragma once
#include <QWidget>

// A one-pixel frame drawn over its own rectangle and nothing else: sunken frames have their top
// and left sides in the button-shadow colour, raised ones in the button-highlight colour. It
// lets every mouse event through to whatever lies under it.
class TBevel : public QWidget {
public:
    enum class TStyle { Sunken, Raised };
    TBevel(QWidget* parent, TStyle style);

    TStyle Style() const { return style; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint();

    TStyle style;
};
