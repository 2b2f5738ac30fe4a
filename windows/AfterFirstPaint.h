#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// Runs a task once a window has first been drawn, so that what the child cannot see yet waits
// until what the child can see is on the screen. For a window drawn already, the task runs at
// the next turn of the event loop.
class TAfterFirstPaint : public QObject {
public:
    // Owned by owner, whose end cancels the task: the window, or whatever the task works on.
    // The task runs once, from the event loop: it must not throw.
    TAfterFirstPaint(QWidget& window, QObject& owner, std::function<void()> task);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunSoon();

    QPointer<QWidget> window;
    std::function<void()> task;
};
