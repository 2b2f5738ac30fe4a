#pragma once
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

// A push button that has the style draw each of its looks once and shows the drawing from then
// on: drawn by the style at every repaint, the Ok button took a sixth of an Ok press.
class TBitBtn : public QPushButton {
public:
    TBitBtn(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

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
};
