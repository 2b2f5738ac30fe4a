#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class TNotice;

// Tells a screen reader what the child needs to hear and the window only shows: the question, the
// count of taps, the praise or consolation, the counts, the mark and the messages of missing
// files. Qt 6.4 has no announcement for AT-SPI, and Orca speaks a changed name only of the
// control that has the focus, but it speaks a notification whenever one is shown: each piece of
// news is a hidden notification of the window, named by the news and shown. A screen reader
// reads the name when it comes to the event, which may be after the next piece: so the pieces
// take turns among eight notifications, each keeping its text until its turn comes again. What
// one user event changes is told as one piece, when its handler is done. The announcer itself is
// a hidden widget of the window, the notices its children: one hidden sibling of the window's
// controls costs their repaints less than eight.
class TAnnouncer : public QWidget {
public:
    explicit TAnnouncer(QWidget& window); // owned by the window

    // Whether assistive technology listens; nothing is told while none does.
    static bool Listening();
    // Told with whatever else comes before the event loop takes the next event.
    void Add(const QString& text);

private:
    void Tell();

    std::array<TNotice*, 8> notices{};
    std::size_t next = 0;
    QStringList pending;
};
