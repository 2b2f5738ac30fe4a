#include "FontLoader.h"

#include "AfterFirstPaint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSet>
#include <QWidget>

namespace {

// What the work window's panels draw most: the expressions, the sign, the counts and the mark.
const QString kSample = QStringLiteral("0123456789+-x:=");

} // namespace

TFontLoader::TFontLoader(QWidget& window, QWidget& shownFirst) : QObject(&window) {
    setObjectName(QStringLiteral("FontLoader"));
    new TAfterFirstPaint(shownFirst, *this, [this, &window] {
        try {
            LoadFonts(window);
            loaded = true;
        } catch (...) {
            // Loading ahead only saves time: what failed here loads when first drawn.
        }
    });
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
