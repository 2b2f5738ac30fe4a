#pragma once
#include <QString>
#include <functional>

// The standard error box: a modal box with the error's text, the program's title as caption, a
// stop icon and one OK button, after which the program goes on with the next event. Every event
// handler runs its work through Guard, so no exception ever reaches Qt's event loop (one thrown
// inside a nested dialog loop would end the program), an allocation failure included.
class TErrorBox {
public:
    // Stands in for the modal box, given the caption and the finished text; tests observe
    // errors through it. An empty presenter brings back the box.
    using TPresenter = std::function<void(const QString& caption, const QString& text)>;

    // A template, so that nothing is allocated before the action runs.
    template <class TAction> static void Guard(TAction&& action) noexcept {
        try {
            action();
        } catch (...) {
            ShowCurrentError();
        }
    }
    // Shows the exception being handled, inside a catch block: its message (an engine error's
    // whole, NULs included), "Out of memory" for an allocation failure, "Unexpected error" for
    // anything that is no std::exception.
    static void ShowCurrentError() noexcept;
    static void Show(const QString& text);
    static void SetPresenter(TPresenter presenter);

    // The text with a full stop added when its last character comes after "." in byte order.
    static QString WithFullStop(const QString& text);
    // The finished text as the box shows it: NULs visible, and a text longer than the box could
    // show cut in the middle with "…", so that its start and its end show, followed by a line
    // that says how many of its characters, as the box would show them, were left out.
    static QString ShownText(const QString& text);
    // The program file's name without folder and extension (cut at the first "."), every
    // character after the first in lower case.
    static QString ProgramTitle(const QString& programFile);
};
