#pragma once
#include <memory>

class QImage;
class QSize;
struct TImage;

// A QImage over a decoded picture's own pixel rows, without copying them: the QImage keeps the
// shared image alive until its last copy is gone. A null image gives a null QImage.
QImage ToQImage(std::shared_ptr<const TImage> image);

// The picture stretched to pixels by nearest pixel, in the painter's own 32-bit format: the
// pixels of Qt's scaled() with Qt::FastTransformation converted to Format_RGB32, without a scaled
// copy at 24 bits beside the result and without starting Qt's thread pool. A null image gives a
// null QImage.
QImage StretchedRgb32(std::shared_ptr<const TImage> image, QSize pixels);
