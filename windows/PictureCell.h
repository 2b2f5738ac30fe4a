#pragma once
#include "picture/Picture.h"

#include <QImage>
#include <QWidget>
#include <optional>

// Shows one picture, decoded when it is first drawn: at its own size from the top-left corner
// and cut off at the edges, centred in the cell, or stretched over the whole cell. Where the
// picture does not reach, whatever lies under the cell shows through.
class TPictureCell : public QWidget {
public:
    enum class TPlacement { TopLeft, Centred, Stretched };
    TPictureCell(QWidget* parent, TPlacement placement = TPlacement::TopLeft);

    void SetPicture(const TPicture& picture); // repaints
    const std::optional<TPicture>& Picture() const { return picture; }
    TPlacement Placement() const { return placement; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPlacement placement;
    std::optional<TPicture> picture;
    QImage drawn; // the picture in the painter's own format, made at its first paint
};
