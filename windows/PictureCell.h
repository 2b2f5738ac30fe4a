#pragma once
#include "picture/Picture.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

// Shows one picture, decoded when it is first drawn: at its own size from the top-left corner
// and cut off at the edges, centred in the cell, or stretched over the whole cell. Where the
// picture does not reach, whatever lies under the cell shows through, or the cell paints its
// backdrop's part there itself.
class TPictureCell : public QWidget {
public:
    enum class TPlacement { TopLeft, Centred, Stretched };
    TPictureCell(QWidget* parent, TPlacement placement = TPlacement::TopLeft);

    void SetPicture(const TPicture& picture); // repaints
    const std::optional<TPicture>& Picture() const { return picture; }
    TPlacement Placement() const { return placement; }

    // backdrop: a stretched picture among this cell's siblings that lies under the whole cell,
    // with nothing else between them. The cell then paints the part of it that its own picture
    // leaves uncovered, so that nothing under the cell is painted when the cell is.
    void SetBackdrop(TPictureCell* backdrop);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateCellsInFront();
    const QImage& StretchedImage();
    const QImage& Underlay(); // the backdrop's part under the cell, in the display's pixels
    QRectF UnderlaySource(qreal ratio) const; // the cell's place on the backdrop's image
    bool Covers(const QImage& image, QPoint place) const;

    TPlacement placement;
    std::optional<TPicture> picture;
    QImage drawn; // the picture in the painter's own format, made at its first paint
    QPointer<TPictureCell> backdrop;
    QImage underlay;
    qint64 underlayKey = 0; // the backdrop image's cache key when the underlay was copied
    QRect underlayPixels;   // where on it
};
