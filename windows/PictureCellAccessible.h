#pragma once
#include "NamedAccessible.h"

#include <QAccessibleWidget>

class TPictureCell;

// How assistive technology reads a picture cell: by the name the window gives it for a child to
// hear, found by scripts through its name action.
class TPictureCellAccessible : public TNamedAccessible<QAccessibleWidget> {
public:
    TPictureCellAccessible(TPictureCell* cell, QAccessible::Role role);
};
