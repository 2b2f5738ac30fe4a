#pragma once
#include "picture/Picture.h"

class QIcon;

// The pictures compiled into the program, decoded by the same JPEG code as the data folder's
// pictures (never by Qt's image plugins). Each is read once; copies share its decoded image.
const TPicture& SquarePicture();     // 42 x 42 light blue: every cell at start, the title window
const TPicture& BackgroundPicture(); // 730 x 491 gradient behind the work window
const TPicture& LeafPicture();       // 32 x 32 leaf: the windows' and the program's icon
QIcon LeafIcon();
