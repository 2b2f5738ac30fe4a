/*
 * Answers the decoration role with an icon chosen by the row's severity and passes the other roles
 * through to the source model.
 */
#include "FindingIcons.h"

#include "FindingsModel.h"

#include <QApplication>
#include <QStyle>

TFindingIcons::TFindingIcons(QObject* parent, QAbstractItemModel* findings)
    : QIdentityProxyModel(parent) {
    setSourceModel(findings);
}

QVariant TFindingIcons::data(const QModelIndex& index, int role) const {
    if (role != Qt::DecorationRole) {
        return QIdentityProxyModel::data(index, role);
    }
    // Asked of the base class, which reads the source's value without coming back through this
    // override.
    const QVariant severity = QIdentityProxyModel::data(index, TFindingsModel::kSeverityRole);
    // Without this test toInt would turn a missing severity into 0, and the row would get an icon.
    if (!severity.isValid()) {
        return {};
    }
    switch (severity.toInt()) {
    case static_cast<int>(TSeverity::Error):
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    case static_cast<int>(TSeverity::Warning):
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // The -1 of a row that is no finding ends here.
    default:
        return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    }
}
