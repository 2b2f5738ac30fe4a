/*
 * Reads a widget's colour by grabbing one pixel, and runs the event loop between two single-shot
 * timers.
 */
#include "Probes.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

QColor PixelAt(QWidget& widget, QPoint point) {
    return widget.grab(QRect(point, QSize(1, 1))).toImage().pixelColor(0, 0);
}

int RunMainLoop(const std::function<void()>& action) {
    // A zero timeout fires only once the loop is running, so an action that ends the loop has one
    // to end.
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, action);
    start.start(0);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    limit.start(3000);
    return QApplication::exec();
}
