#pragma once
#include "picture/Picture.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <initializer_list>

// The colour a widget and its children paint at a point of the widget.
QColor PixelAt(QWidget& widget, QPoint point);

// JPEG leaves flat fields within a few levels of their colour: each channel within tolerance.
bool Near(const QColor& actual, const QColor& expected, int tolerance);

// One of the picture fixtures (see tests/picture/fixtures/README.md).
TPicture PictureFixture(const char* name);

// A parent of a known flat colour, to tell what a child leaves unpainted.
class TGround : public QWidget {
public:
    static inline const QColor kColour{10, 20, 30};
    TGround();
};

// Runs the application's own event loop, as the program does, starting it with `action`, and
// returns its exit code; 99 when nothing ended it within three seconds.
int RunMainLoop(const std::function<void()>& action);

// Counts the paint events that the watched widgets receive, and keeps the regions painted.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(std::initializer_list<QWidget*> widgets);
    int Of(QObject* widget) const { return regions.value(widget).size(); }
    QList<QRegion> RegionsOf(QObject* widget) const { return regions.value(widget); }
    void Reset() { regions.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, QList<QRegion>> regions;
};
