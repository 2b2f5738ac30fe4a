#pragma once
#include <QString>
#include <Qt>

class QFontMetricsF;

// Texts as the windows show them. A caption or a message may come from a file of any size, and
// laying a text out costs time and memory with its whole length, however little of it shows: so
// a text is first cut to as many characters as its place could show at all (no character that
// shows is narrower than a pixel), and only that short text is measured and elided with "…".
// Cuts fall between characters, never inside a surrogate pair.

// The text with each NUL shown as the two characters "\0": the program's fonts have no picture
// for U+0000 (nor for U+2400 ␀), and a NUL left in would draw as nothing at all.
QString WithVisibleNuls(const QString& text);

// The text as one line of at most `width` pixels in `metrics`' font, its NULs made visible: whole
// when it fits, else cut with "…" at the end (Qt::ElideRight) or in the middle (Qt::ElideMiddle,
// keeping both ends).
QString ShownText(const QString& text, const QFontMetricsF& metrics, qreal width,
                  Qt::TextElideMode mode);

// Whether a text of this length could show whole in `width` pixels at all.
bool CouldFit(const QString& text, qreal width);

// At most `count` characters from the start or the end of the text, never half a surrogate pair.
QString FirstCharacters(const QString& text, qsizetype count);
QString LastCharacters(const QString& text, qsizetype count);
