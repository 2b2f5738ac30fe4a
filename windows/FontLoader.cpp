#include "FontLoader.h"

#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// What the work window's panels draw most: the expressions, the sign, the counts and the mark.
const QString kSample = QStringLiteral("0123456789+-x:=");

} // namespace

TFontLoader::TFontLoader(QWidget& window, QWidget& shownFirst)
    : QObject(&window), window(window), shownFirst(shownFirst) {
    setObjectName(QStringLiteral("FontLoader"));
    shownFirst.installEventFilter(this);
}

void TFontLoader::LoadFonts(const QWidget& window) {
    QSet<QFont> fonts{window.font()};
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        fonts.insert(child->font());
    }
    // Measuring a text loads the font's engine and shapes the text; drawing it would add only
    // glyph images, which Qt keeps per subpixel position and so could not all be made ahead.
    for (const QFont& font : fonts) {
        QFontMetricsF(font).horizontalAdvance(kSample);
    }
}

// The window is drawn as its first expose is handled; a timer of no delay runs after that.
bool TFontLoader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &shownFirst && event->type() == QEvent::Show) {
        shownFirst.removeEventFilter(this);
        if (QWindow* handle = shownFirst.windowHandle()) {
            handle->installEventFilter(this);
        }
    } else if (event->type() == QEvent::Expose && watched == shownFirst.windowHandle() &&
               shownFirst.windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            try {
                LoadFonts(window);
                loaded = true;
            } catch (...) {
                // Loading ahead only saves time: what failed here loads when first drawn.
            }
        });
    }
    return false;
}
