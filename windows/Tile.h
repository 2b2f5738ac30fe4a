#pragma once
#include "PictureCell.h"

#include <functional>

// An answer tile: a picture cell under the pointing hand that reports a click when the left
// button is pressed and released over it. A release elsewhere reports nothing, and the second
// press of a double-click is not a press, so a quick double tap is one click. A click never gives
// it the keyboard focus; the window gives it on Tab and the arrow keys, and then Space or Enter
// is a click, one for each press of the key (a key held down is one press, as a button held
// down is). Assistive
// technology sees a button whose press action is a click.
class TTile : public TPictureCell {
public:
    explicit TTile(QWidget* parent);

    void OnClick(std::function<void()> handler) { clicked = std::move(handler); }
    // An arrow key pressed on the tile, which moves the focus to a neighbour.
    void OnArrow(std::function<void(Qt::Key)> handler) { arrowed = std::move(handler); }
    // Called when the tile takes or loses the focus, whose mark the board draws.
    void OnFocusMark(std::function<void(bool marked)> handler) { marking = std::move(handler); }
    void Click(); // a click as from the pointer
    QAccessibleInterface* NewAccessible() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void()> clicked;
    std::function<void(Qt::Key)> arrowed;
    std::function<void(bool)> marking;
    bool pressed = false;
};
