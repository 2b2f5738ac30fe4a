#pragma once
#include <QObject>

class QWidget;

// Asks an X window manager that honours Motif hints for the frame both windows have: a title,
// a border and resize handles, without a window menu and without minimise and maximise
// buttons; and for the functions move, resize and close, the last so that the manager's close
// command (Alt+F4) still reaches the program's close check. From Qt's window flags no such hints
// can be had: without a close button's flag Qt leaves the decorations out of its hints, and a
// manager then draws all of them; with it Qt adds the window menu. So the hints are written here
// when the window is first about to be shown, after Qt has written its own. A manager that ties
// its close button to the close function, as openbox does, still shows that button.
class TFrameHints : public QObject {
public:
    explicit TFrameHints(QWidget& window); // owned by the window

    // The hints as the window manager reads them from _MOTIF_WM_HINTS.
    static constexpr unsigned kFlags = 0x3;       // functions and decorations given
    static constexpr unsigned kFunctions = 0x26;  // resize, move, close
    static constexpr unsigned kDecorations = 0xe; // border, resize handles, title

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Write();

    QWidget& window;
};
