#pragma once
#include <QObject>
#include <functional>

class QWidget;

// Runs a task once a window has been asked onto the screen and before it is first drawn: at the
// next turn of the event loop after its first showing, or at its first expose if that comes
// sooner. What the window's drawing needs but its mapping does not (the measuring of its texts)
// then waits until the window manager has been asked to frame it, and is done meanwhile.
class TBeforeFirstPaint : public QObject {
public:
    // Owned by the window, which must not have been shown yet. The task must not throw.
    TBeforeFirstPaint(QWidget& window, std::function<void()> task);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run();

    QWidget& window;
    std::function<void()> task; // empty once run
};
