/*
 * Sets up a picture cell's accessible interface with the caller's role.
 */
#include "PictureCellAccessible.h"

#include "PictureCell.h"

// Converting cell to the base's QWidget* needs TPictureCell's full definition.
TPictureCellAccessible::TPictureCellAccessible(TPictureCell* cell, QAccessible::Role role)
    : TNamedAccessible(cell, role) {}
