#pragma once
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

// A push button that has the style draw each of its looks once and shows the drawing from then
// on: drawn by the style at every repaint, the Ok button took a sixth of an Ok press. It knows
// whether the keyboard gave it its focus.
class TBitBtn : public QPushButton {
public:
    TBitBtn(const QString& text, QWidget* parent);

    // By Tab or Shift+Tab, not by a click or a window's coming back.
    bool FocusedByKeyboard() const { return hasFocus() && byKeyboard; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Everything that the style's drawing of the button depends on, and the drawing.
    struct TLook {
        QStyle::State state;
        QStyleOptionButton::ButtonFeatures features;
        QSize size;
        qreal ratio;
        qint64 palette;
        QString text;
        QFont font;
        QPixmap drawn;
    };
    const QPixmap& Look();

    QList<TLook> looks;
    bool byKeyboard = false;
};
