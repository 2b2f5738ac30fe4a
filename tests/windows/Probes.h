#pragma once
#include <QColor>
#include <QPoint>
#include <functional>

class QWidget;

// The colour a widget and its children paint at a point of the widget.
QColor PixelAt(QWidget& widget, QPoint point);

// Runs the application's own event loop, as the program does, starting it with `action`, and
// returns its exit code; 99 when nothing ended it within three seconds.
int RunMainLoop(const std::function<void()>& action);
