/*
 * Turns a click into a press and release sent synchronously, so the floor's load is done when
 * Click returns, while painting waits.
 */
#include "TapFloorWidget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

TTapFloorWidget::TTapFloorWidget(TAnswerFloor& floor) : floor(floor) {
    setFixedSize(TAnswerFloor::kCellSize, TAnswerFloor::kCellSize);
    // Qt then skips clearing the background, so paintEvent has to cover the whole cell.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTapFloorWidget::Click(int tapped) {
    question = tapped;
    const QPointF inside(width() / 2.0, height() / 2.0);
    const QPointF global = mapToGlobal(inside);
    QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

void TTapFloorWidget::mouseReleaseEvent(QMouseEvent*) {
    // Tap stands first so that it still runs after a failure; once false, loaded stays false.
    loaded = floor.Tap(question) && loaded;
    update();
}

void TTapFloorWidget::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, floor.Question()); }
