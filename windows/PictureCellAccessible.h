#pragma once
#include <QAccessibleWidget>

class TPictureCell;

// How assistive technology reads a picture cell: by its control name, described by the picture
// file it shows. The description is the cell's own, read when asked, so that a cell changes no
// accessibility state when nothing listens.
class TPictureCellAccessible : public QAccessibleWidget {
public:
    TPictureCellAccessible(TPictureCell* cell, QAccessible::Role role);

    QString text(QAccessible::Text kind) const override;
};
