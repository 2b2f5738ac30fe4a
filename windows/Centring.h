#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QTimer>

class QWidget;

// Centres a top-level window on its screen, frame included, when it is first shown. The frame's
// size is known only once the window manager has framed the window, after it is shown, and no
// event reliably tells when: a window shown without its frame is centred again as soon as the
// frame appears (looked for during the first two seconds). Later showings keep the window where
// it was.
class TCentring : public QObject {
public:
    explicit TCentring(QWidget& window); // owned by the window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Centre();
    void LookForFrame();

    QWidget& window;
    QTimer framing;
    QElapsedTimer sinceShown;
    QSize centredSize; // the outer size the window was last centred for
};
