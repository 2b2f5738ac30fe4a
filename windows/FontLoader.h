#pragma once
#include <QObject>

class QWidget;

// Loads the fonts that a window draws in while another window stands idle. Qt loads a font's
// engine (fontconfig's match, the FreeType face) and draws its glyphs only when a text is first
// drawn in it, a few million instructions a size; the work window's sizes would otherwise all be
// loaded during play, at the first Start and the first mark, while the title window sits idle
// for three seconds before. Loading waits until the title window has been drawn, so that its
// first showing is not delayed.
class TFontLoader : public QObject {
public:
    // Loads window's fonts once shownFirst has first been drawn, or soon when it has been drawn
    // already; owned by window.
    TFontLoader(QWidget& window, QWidget& shownFirst);

    // Lays out a short text in each font that the window and its children have, at once.
    static void LoadFonts(const QWidget& window);
    bool Loaded() const { return loaded; }

private:
    bool loaded = false;
};
