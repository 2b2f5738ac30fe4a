#pragma once
#include <memory>

class QImage;
struct TImage;

// A QImage over a decoded picture's own pixel rows, without copying them: the QImage keeps the
// shared image alive until its last copy is gone. A null image gives a null QImage.
QImage ToQImage(std::shared_ptr<const TImage> image);
