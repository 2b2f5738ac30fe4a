#pragma once
#include "PictureCell.h"

#include <functional>

// An answer tile: a picture cell under the pointing hand that reports a click when the left
// button is pressed and released over it. A release elsewhere reports nothing, and the second
// press of a double-click is not a press, so a quick double tap is one click. Assistive
// technology sees a button whose press action is a click.
class TTile : public TPictureCell {
public:
    explicit TTile(QWidget* parent);

    void OnClick(std::function<void()> handler) { clicked = std::move(handler); }
    void Click(); // a click as from the pointer
    QAccessibleInterface* NewAccessible() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<void()> clicked;
    bool pressed = false;
};
