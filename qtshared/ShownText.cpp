/*
 * Readies texts of any length for display: a long one is cut by character count first, then NULs
 * are made visible, and only then does Qt measure and elide what is left.
 */
#include "qtshared/ShownText.h"

#include <QFontMetricsF>

#include <cmath>

namespace {

const QChar kEllipsis(0x2026);

// A text of more characters than this cannot show whole in `width` pixels.
qsizetype MostCharacters(qreal width) {
    // A negative width counts as 0 and part of a pixel as a whole one: 10.2 gives 12.
    return static_cast<qsizetype>(std::ceil(std::max<qreal>(width, 0))) + 1;
}

} // namespace

QString WithVisibleNuls(const QString& text) {
    if (!text.contains(QChar(0))) {
        return text;
    }
    QString shown = text;
    return shown.replace(QChar(0), QStringLiteral("\\0"));
}

QString FirstCharacters(const QString& text, qsizetype count) {
    if (count >= text.size()) {
        return text;
    }
    // A high surrogate at the cut would lose its partner: for "a" and a pair, a count of 2 gives
    // "a" alone.
    if (count > 0 && text.at(count - 1).isHighSurrogate()) {
        --count;
    }
    // left() takes a negative count to mean the whole text, hence the floor of 0.
    return text.left(std::max<qsizetype>(count, 0));
}

QString LastCharacters(const QString& text, qsizetype count) {
    if (count >= text.size()) {
        return text;
    }
    if (count > 0 && text.at(text.size() - count).isLowSurrogate()) {
        --count;
    }
    return text.right(std::max<qsizetype>(count, 0));
}

bool CouldFit(const QString& text, qreal width) { return text.size() <= MostCharacters(width); }

QString ShownText(const QString& text, const QFontMetricsF& metrics, qreal width,
                  Qt::TextElideMode mode) {
    const qsizetype most = MostCharacters(width);
    if (text.size() <= most) {
        return metrics.elidedText(WithVisibleNuls(text), mode, width);
    }
    // Cut already: the ellipsis stays even where the short text happens to fit.
    const QString shortText =
        mode == Qt::ElideMiddle
            ? FirstCharacters(text, most / 2) + kEllipsis + LastCharacters(text, most / 2)
            : FirstCharacters(text, most) + kEllipsis;
    // NULs double after the cut, so that it cannot split a "\0".
    return metrics.elidedText(WithVisibleNuls(shortText), mode, width);
}
