#pragma once
#include <QColor>
#include <QPoint>
#include <functional>

class QWidget;
class QMessageBox;

// Runs `answer` on the first application-modal box that opens while the caller's modal loop
// runs; gives up after two seconds. `seen` tells afterwards whether a box was met.
void WhenBoxOpens(std::function<void(QMessageBox&)> answer, bool* seen = nullptr);

// The colour a widget paints at a point of its own.
QColor PixelAt(QWidget& widget, QPoint point);
