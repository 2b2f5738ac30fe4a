#include "qtshared/ErrorBox.h"

#include "qtshared/ShownText.h"
#include "quiz/Errors.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMessageBox>

#include <exception>
#include <new>

namespace {

// Qt's box wraps a long text at 500 pixels; ten such lines are more than any message needs.
constexpr qreal kBoxTextWidth = 500;
constexpr int kBoxLines = 10;

TErrorBox::TPresenter& Presenter() {
    static TErrorBox::TPresenter presenter;
    return presenter;
}

// Characters as a reader counts them: a surrogate pair is one.
qsizetype CharacterCount(const QString& text) {
    qsizetype pairs = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        pairs += text[i].isLowSurrogate() && text[i - 1].isHighSurrogate() ? 1 : 0;
    }
    return text.size() - pairs;
}

} // namespace

void TErrorBox::ShowCurrentError() noexcept {
    try {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            Show(QStringLiteral("Out of memory"));
        } catch (const TQuizError& error) {
            // Whole: an operand's NUL would end what().
            Show(QString::fromStdString(error.Message()));
        } catch (const std::exception& error) {
            Show(QString::fromUtf8(error.what()));
        } catch (...) {
            Show(QStringLiteral("Unexpected error"));
        }
    } catch (...) {
        // Nothing is left to report with once the box itself failed; the program goes on.
    }
}

void TErrorBox::Show(const QString& text) {
    const QString caption = ProgramTitle(QCoreApplication::applicationFilePath());
    const QString message = ShownText(WithFullStop(text));
    if (Presenter()) {
        Presenter()(caption, message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, message, QMessageBox::Ok,
                    QApplication::activeWindow());
    // A message quotes the data folder's texts, which are no markup to be rendered.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TErrorBox::SetPresenter(TPresenter presenter) { Presenter() = std::move(presenter); }

QString TErrorBox::WithFullStop(const QString& text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) {
        return text + QLatin1Char('.');
    }
    return text;
}

QString TErrorBox::ShownText(const QString& text) {
    constexpr qreal kWidth = kBoxTextWidth * kBoxLines;
    const QString shown = ::ShownText(text, QFontMetricsF(QApplication::font("QMessageBox")),
                                      kWidth, Qt::ElideMiddle);
    if (CouldFit(text, kWidth) && shown == WithVisibleNuls(text)) {
        return shown;
    }
    // The start and the end that show are the text's own, so the rest is what the "…" stands for.
    const qsizetype whole = CharacterCount(text) + text.count(QChar(0));
    return shown + QStringLiteral("\n\n(Сообщение не поместилось: не показано знаков: %1 из %2.)")
                       .arg(whole - CharacterCount(shown) + 1)
                       .arg(whole);
}

QString TErrorBox::ProgramTitle(const QString& programFile) {
    const QString name = QFileInfo(programFile).fileName().section(QLatin1Char('.'), 0, 0);
    if (name.isEmpty()) {
        return name;
    }
    return name.front() + name.mid(1).toLower();
}
