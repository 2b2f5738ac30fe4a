#pragma once
#include "picture/Picture.h"

#include <QImage>
#include <QPointer>

class QAccessibleInterface;
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Shows one picture: at its own size from the top-left corner and cut off at the edges, centred
// in the cell, or stretched over the whole cell. Where the picture does not reach, whatever lies
// under the cell shows through, or the cell paints its backdrop's part there itself.
//
// A cell that does not stretch its picture keeps only the part that it shows, decoded when the
// picture is set, so that the pictures on screen take no more memory however large their files:
// such a cell takes its size before its picture.
class TPictureCell : public QWidget {
public:
    enum class TPlacement { TopLeft, Centred, Stretched };
    TPictureCell(QWidget* parent, TPlacement placement = TPlacement::TopLeft);

    // Repaints. Throws TPictureError, keeping the picture shown before, when the part to show
    // cannot be decoded (see TPicture::Part).
    void SetPicture(const TPicture& picture);
    TPlacement Placement() const { return placement; }
    // What the cell holds of its picture: the part it shows, or for a stretched cell the whole.
    std::shared_ptr<const TImage> Shown() const;

    // backdrop: a stretched picture among this cell's siblings that lies under the whole cell,
    // with nothing else between them. The cell then paints the part of it that its own picture
    // leaves uncovered, so that nothing under the cell is painted when the cell is.
    void SetBackdrop(TPictureCell* backdrop);

    // For a cell that something else paints: called instead of repainting the cell itself.
    void SetRepaint(std::function<void()> repaint);
    // The cell's own picture, without what lies under it, with its top-left corner at origin.
    // Throws what the conversion for drawing throws.
    void PaintPicture(QPainter& painter, QPoint origin);
    // A stretched cell's picture as it draws it, in the display's pixels; null without one.
    const QImage& StretchedImage();

    // The cell's accessible interface, which Qt asks for through the one factory of all cells.
    virtual QAccessibleInterface* NewAccessible();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint(QPainter& painter, const QRegion& region);
    void PaintPart(QPainter& painter);
    void Repaint();
    void UpdateCellsInFront();
    const QImage& Underlay(); // the backdrop's part under the cell, in the display's pixels
    QRectF UnderlaySource(qreal ratio) const; // the cell's place on the backdrop's image
    bool Covers(const QImage& image, QPoint place) const;
    QPoint Place(int pictureWidth, int pictureHeight) const; // of the picture's top-left corner

    TPlacement placement;
    std::optional<TPicture> picture;    // a stretched cell's
    std::shared_ptr<const TImage> part; // the part that the other cells show
    QPoint partPlace;                   // where the part goes in the cell
    QImage drawn; // the picture in the painter's own format, made at its first paint
    QPointer<TPictureCell> backdrop;
    std::function<void()> repaint;
    QImage underlay;
    qint64 underlayKey = 0; // the backdrop image's cache key when the underlay was copied
    QRect underlayPixels;   // where on it
};
