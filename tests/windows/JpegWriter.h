#pragma once
#include <QByteArray>
#include <QColor>
#include <QSize>

// A baseline JPEG of one flat colour, for data folders that tests write: flat fields come back
// within a level or two of their colour, so a sampled pixel tells which picture a cell shows.
QByteArray SolidJpeg(QSize size, const QColor& colour);
