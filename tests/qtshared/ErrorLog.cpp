/*
 * Diverts error texts into a list through a presenter that captures this, so the destructor must
 * clear the presenter.
 */
#include "tests/qtshared/ErrorLog.h"

TErrorLog::TErrorLog() {
    TErrorBox::SetPresenter([this](const QString& caption, const QString& text) {
        entries.append({caption, text});
    });
}

TErrorLog::~TErrorLog() { TErrorBox::SetPresenter({}); }
