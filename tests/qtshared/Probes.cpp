/*
 * Helpers for widget tests: they sample painted pixels, compare colours, load picture fixtures,
 * run the event loop under a time limit and log painted regions by widget.
 */
#include "tests/qtshared/Probes.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QTimer>

#include <cstdlib>
#include <string>

QColor PixelAt(QWidget& widget, QPoint point) {
    return widget.grab(QRect(point, QSize(1, 1))).toImage().pixelColor(0, 0);
}

bool Near(const QColor& actual, const QColor& expected, int tolerance) {
    // With a tolerance of 12, an expected red of 220 passes from 208 to 232; alpha is not
    // compared.
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

TPicture PictureFixture(const char* name) {
    return TPicture::Load(std::string(TIKVARA_PICTURE_FIXTURES "/") + name);
}

TGround::TGround() {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kColour);
    setPalette(colours);
    resize(200, 200);
}

int RunMainLoop(const std::function<void()>& action) {
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, action);
    // Fires only once exec runs the loop, so that action may end it: an exit before exec would be
    // lost.
    start.start(0);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    limit.start(3000);
    return QApplication::exec();
}

TPaintCounter::TPaintCounter(std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets) {
        widget->installEventFilter(this);
    }
}

bool TPaintCounter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        regions[watched].append(static_cast<QPaintEvent*>(event)->region());
    }
    // False passes the event on, so the widget still paints.
    return false;
}
