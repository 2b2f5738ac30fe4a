#pragma once
#include <QDialog>

class QPlainTextEdit;

// A report of any length, such as what the fixes changed, in a window that fits the screen it
// is shown on and scrolls inside, its button always in sight.
class TReportDialog : public QDialog {
public:
    TReportDialog(QWidget* parent, const QString& report);

    QPlainTextEdit* Text() const { return text; }

private:
    QPlainTextEdit* text;
};
