/*
 * Builds both faces through one helper, so equal sizes and weights give equal fonts; the style
 * hint steers Qt's substitute.
 */
#include "Fonts.h"

#include <QFont>

namespace {

QFont LiberationSans(int pixels, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

QFont ArialFont(int pixels, bool bold) { return LiberationSans(pixels, bold); }

QFont MsSansSerifFont(int pixels, bool bold) { return LiberationSans(pixels, bold); }
