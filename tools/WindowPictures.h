#pragma once
class QImage;

// Paints the pictures built into the two windows and the program's icon (the files and sizes are
// in windows/BuiltInPictureFiles.h), from plain shapes, so that the generator needs no fonts and
// gives the same pixels on every machine.

QImage PaintSquare();     // light-blue square
QImage PaintBackground(); // vertical gradient, sky blue to slate
// A green leaf on a yellow ground, size x size. The window icon fills the whole square; the
// launcher icons round the ground's corners and leave them transparent.
QImage PaintLeaf(int size, bool roundedGround);
