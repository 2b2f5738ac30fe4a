#pragma once
class QImage;

// The pictures built into the two windows and the program's icon, painted from plain shapes so
// that the generator needs no fonts and gives the same pixels on every machine.

QImage SquarePicture();     // 42 x 42 light-blue square: every cell at start, the title window
QImage BackgroundPicture(); // 730 x 491 gradient behind the work window
// A green leaf on a yellow ground, size x size. The window icon fills the whole square; the
// launcher icons round the ground's corners and leave them transparent.
QImage LeafPicture(int size, bool roundedGround);
