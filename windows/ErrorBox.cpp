/*
 * Turns exceptions into messages for the user. Guard runs an action and passes the text of what it
 * throws to Show. Show adds a caption and punctuation, then calls the presenter if one is set, or
 * else blocks in a modal message box.
 */
#include "ErrorBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <exception>

namespace {

TErrorBox::TPresenter& Presenter() {
    static TErrorBox::TPresenter presenter;
    return presenter;
}

void ShowSafely(const QString& text) noexcept {
    try {
        TErrorBox::Show(text);
    } catch (...) {
        // Nothing is left to report with once the box itself failed; the program goes on.
    }
}

} // namespace

void TErrorBox::Guard(const std::function<void()>& action) noexcept {
    try {
        action();
    } catch (const std::exception& error) {
        ShowSafely(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowSafely(QStringLiteral("Unexpected error"));
    }
}

void TErrorBox::Show(const QString& text) {
    const QString caption = ProgramTitle(QCoreApplication::applicationFilePath());
    const QString message = WithFullStop(text);
    if (Presenter()) {
        Presenter()(caption, message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

// An empty presenter brings the message box back.
void TErrorBox::SetPresenter(TPresenter presenter) { Presenter() = std::move(presenter); }

QString TErrorBox::WithFullStop(const QString& text) {
    // A last character that sorts after '.' gets the stop: "failed" becomes "failed.", while
    // "failed." and "(failed)" stay as they are.
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) {
        return text + QLatin1Char('.');
    }
    return text;
}

QString TErrorBox::ProgramTitle(const QString& programFile) {
    const QString name = QFileInfo(programFile).fileName().section(QLatin1Char('.'), 0, 0);
    if (name.isEmpty()) {
        return name;
    }
    // "/opt/GAME.bin" gives "GAME", then "Game"; the first letter keeps its case.
    return name.front() + name.mid(1).toLower();
}
