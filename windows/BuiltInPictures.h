#pragma once
#include "picture/Picture.h"

class QIcon;

// The pictures compiled into the program (BuiltInPictureFiles.h), decoded by the same JPEG code
// as the data folder's pictures (never by Qt's image plugins). Each is read once; copies share
// its decoded image.
const TPicture& SquarePicture();     // 42 x 42 light blue
const TPicture& BackgroundPicture(); // 730 x 491 gradient
const TPicture& LeafPicture();       // 32 x 32 leaf
QIcon LeafIcon();
