#pragma once
#include <QIdentityProxyModel>

// A findings model as its views show it: each finding with the style's icon for an error or a
// warning, and a clean file's row with the icon for done. The model itself links no widgets.
class TFindingIcons : public QIdentityProxyModel {
public:
    TFindingIcons(QObject* parent, QAbstractItemModel* findings);
    QVariant data(const QModelIndex& index, int role) const override;
};
