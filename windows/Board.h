#pragma once
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

class TBevel;
class TPictureCell;

// Paints one board in one piece: the window's background under it, the board's frames, its
// cells' pictures and the mark around the tile that has the keyboard focus. The cells and frames
// stay widgets of their own under the board, for their names, their clicks and assistive
// technology; the board lets every mouse event through to them. Repainted one by one, a hundred
// cells and frames cost the window's repaint bookkeeping more than their pictures cost to draw: the
// changes of a board are repainted together.
//
// The background is the window's stretched picture under every board. The board follows its
// resizes; its picture is set before the board is shown. The cells and frames keep their places.
class TBoard : public QWidget {
public:
    TBoard(QWidget* parent, TPictureCell* background);

    // Once the board has its place.
    void AddFrame(TBevel* frame); // drawn in the order added, under the cells
    void AddCell(TPictureCell* cell);
    const QList<TPictureCell*>& Cells() const { return cells; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CellChanged(QRect place);
    void FocusMarked(QRect place, bool shown);
    void Paint(QPainter& painter, const QRegion& region);
    void PaintLayer(QPainter& painter, const QRegion& region);
    const QImage& Layer();                    // the background and frames, in the display's pixels
    QRect Place(const QWidget& widget) const; // in the board's own coordinates

    TPictureCell* background;
    QList<TBevel*> frames;
    QList<TPictureCell*> cells;
    QList<QRect> places; // of the cells, which keep them
    QRect cellsBounds;   // of all the places
    QRect marked;        // the place of the cell with the focus mark, or null
    QRect requested;     // repainted at the next repaint
    QImage layer;
    qint64 layerKey = 0; // the background image's cache key when the layer was made
};
