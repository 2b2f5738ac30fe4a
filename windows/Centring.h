#pragma once
#include <QObject>

class QWidget;

// Centres a top-level window on its screen, frame included, when it is first shown. The frame's
// size is known only once the window manager has framed the window, after it is shown, so the
// window is centred again at that moment. Later showings keep the window where it was.
class TCentring : public QObject {
public:
    explicit TCentring(QWidget& window); // owned by the window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Centre();

    QWidget& window;
    bool shown = false;
    bool framed = false;
};
