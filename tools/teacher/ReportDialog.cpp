/*
 * Shows a read-only report in a dialog whose text area takes all the spare height, so a long
 * report scrolls above the Close button.
 */
#include "ReportDialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kWidest = 720;
constexpr int kTallest = 480;

} // namespace

TReportDialog::TReportDialog(QWidget* parent, const QString& report)
    : QDialog(parent), text(new QPlainTextEdit(report)) {
    if (parent != nullptr) {
        setWindowTitle(parent->windowTitle());
    }
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setAccessibleName(QStringLiteral("Отчёт"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    // Close has the reject role in a button box, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addWidget(buttons);
    const QScreen* shownOn =
        parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect screen = shownOn->availableGeometry();
    // A free area of 1366 by 768 gives 720 by 480; one of 640 by 480 gives 576 by 360.
    resize(std::min(kWidest, screen.width() * 9 / 10), std::min(kTallest, screen.height() * 3 / 4));
}
