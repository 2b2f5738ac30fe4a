#include "PictureCellAccessible.h"

#include "PictureCell.h"

TPictureCellAccessible::TPictureCellAccessible(TPictureCell* cell, QAccessible::Role role)
    : QAccessibleWidget(cell, role) {}

QString TPictureCellAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Description) {
        return QAccessibleWidget::text(kind);
    }
    const std::string& description = static_cast<const TPictureCell*>(widget())->Description();
    return QString::fromUtf8(description.data(), static_cast<qsizetype>(description.size()));
}
