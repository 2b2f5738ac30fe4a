#pragma once
#include "qtshared/ErrorBox.h"

#include <QList>
#include <QPair>

// Takes the place of the standard error box while it lives and keeps, in order, the caption and
// text of every error that would have been shown.
class TErrorLog {
public:
    TErrorLog();
    ~TErrorLog();

    QList<QPair<QString, QString>> entries;
};
