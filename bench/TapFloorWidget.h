#pragma once
#include "FloorWork.h"

#include <QWidget>

// The least Qt Widgets program that does a tap's work: one 41 x 41 window whose click loads
// the question's picture, unchanged since the Ok press floor's last load (its stamp compared,
// nothing read), and asks for one repaint, which draws the picture. What the tap's Qt floor is
// made of.
class TTapFloorWidget : public QWidget {
public:
    // floor: the Ok press floor whose last press showed the question tapped; it outlives this.
    explicit TTapFloorWidget(TAnswerFloor& floor);

    // A mouse press and release in the middle on question `question`, delivered as the event
    // loop delivers them; the repaint that the release asks for comes with the posted events.
    void Click(int question);
    bool Loaded() const { return loaded; } // false once a load has failed

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TAnswerFloor& floor;
    int question = 1;
    bool loaded = true;
};
