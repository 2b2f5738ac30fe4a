#include "PictureCell.h"

#include "GuardedPaint.h"
#include "PictureCellAccessible.h"
#include "qtshared/QtImage.h"

#include <QAccessible>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// QPainter converts a 24-bit image to its own format at every draw, all of it even when only a
// few pixels are drawn. The cells of a fill all show one decoded part, so the last conversions
// are kept for the next cells to share: an Ok press shows two parts, the placeholder's and the
// next question's, and the boards are painted one after another.
QImage PaintReady(const std::shared_ptr<const TImage>& image) {
    struct TReady {
        std::weak_ptr<const TImage> image;
        QImage ready;
    };
    constexpr std::size_t kKept = 4;
    static std::array<TReady, kKept> kept; // the newest first
    if (!image) {
        return {};
    }
    auto found = std::find_if(kept.begin(), kept.end(),
                              [&](const TReady& entry) { return entry.image.lock() == image; });
    if (found == kept.end()) {
        found = kept.end() - 1;
        *found = {image, ToQImage(image).convertToFormat(QImage::Format_RGB32)};
    }
    std::rotate(kept.begin(), found, found + 1);
    return kept.front().ready;
}

// TPictureCell has no meta-object of its own, so Qt asks by the name "QWidget" and the object
// itself tells a cell apart.
QAccessibleInterface* CellInterface(const QString&, QObject* object) {
    if (auto* cell = dynamic_cast<TPictureCell*>(object)) {
        return cell->NewAccessible();
    }
    return nullptr;
}

} // namespace

TPictureCell::TPictureCell(QWidget* parent, TPlacement placement)
    : QWidget(parent), placement(placement) {
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(CellInterface), true);
    // A stretched picture covers the whole cell, so what lies under it need not be painted
    // first at every repaint of a cell in front of it.
    if (placement == TPlacement::Stretched) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

void TPictureCell::SetPicture(const TPicture& shown) {
    if (placement == TPlacement::Stretched) {
        picture = shown;
        drawn = QImage();
        Repaint();
        UpdateCellsInFront();
        return;
    }
    // Decoded here rather than at the first paint, so that a picture that cannot be decoded is
    // refused with the error box before anything changes, not drawn as nothing.
    const QPoint place = Place(shown.Width(), shown.Height());
    auto visible = shown.Part({-place.x(), -place.y(), width(), height()});
    partPlace = place + QPoint(visible->left, visible->top);
    part = std::move(visible);
    drawn = QImage();
    Repaint();
}

void TPictureCell::SetRepaint(std::function<void()> repaintBy) {
    repaint = std::move(repaintBy);
    Repaint();
}

void TPictureCell::Repaint() {
    if (repaint) {
        repaint();
    } else {
        update();
    }
}

QAccessibleInterface* TPictureCell::NewAccessible() {
    return new TPictureCellAccessible(this, QAccessible::Client);
}

std::shared_ptr<const TImage> TPictureCell::Shown() const {
    return picture ? picture->Image() : part;
}

// Integer division truncates toward zero, so a picture one pixel larger than the cell still
// starts at the corner.
QPoint TPictureCell::Place(int pictureWidth, int pictureHeight) const {
    if (placement != TPlacement::Centred) {
        return {0, 0};
    }
    return {(width() - pictureWidth) / 2, (height() - pictureHeight) / 2};
}

// Left to show through, the backdrop would be repainted under every repaint of the cell, and
// with it every frame and cell whose rectangle the repaint reaches, all in one region of as many
// rectangles as cells repainted: for a whole board that region, not the pictures, was most of
// the cost.
void TPictureCell::SetBackdrop(TPictureCell* under) {
    backdrop = under;
    setAttribute(Qt::WA_OpaquePaintEvent, under != nullptr || placement == TPlacement::Stretched);
    Repaint();
}

// The stretched picture is held in the display's own pixels: held at the window's size, it would
// be scaled a second time on a display of higher density.
const QImage& TPictureCell::StretchedImage() {
    if (!picture) {
        return drawn;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (drawn.size() != pixels || drawn.devicePixelRatio() != ratio) {
        // Drawn scaled, a picture goes through the painter's transformed fill at every repaint,
        // at several times the cost of a copy. Held beside it, the decoded picture would double
        // the memory of a window-sized background: a new size decodes it again.
        drawn = StretchedRgb32(picture->ImageNotKept(), pixels);
        drawn.setDevicePixelRatio(ratio);
    }
    return drawn;
}

// Copied out once: drawn from the window-sized backdrop itself, the rows under a cell lie far
// apart, and fetching them from memory at every repaint took longer than drawing the cell's own
// picture.
const QImage& TPictureCell::Underlay() {
    const QImage& whole = backdrop->StretchedImage();
    if (whole.isNull()) {
        underlay = QImage();
        underlayKey = 0;
        return underlay;
    }
    const qreal ratio = whole.devicePixelRatio();
    const QRect pixels = UnderlaySource(ratio).toAlignedRect() & whole.rect();
    if (whole.cacheKey() != underlayKey || pixels != underlayPixels) {
        underlay = whole.copy(pixels);
        underlay.setDevicePixelRatio(ratio);
        underlayKey = whole.cacheKey();
        underlayPixels = pixels;
    }
    return underlay;
}

QRectF TPictureCell::UnderlaySource(qreal ratio) const {
    return QRectF(QPointF(pos() - backdrop->pos()) * ratio, QSizeF(size()) * ratio);
}

bool TPictureCell::Covers(const QImage& image, QPoint place) const {
    return !image.isNull() && QRect(place, image.size()).contains(rect());
}

void TPictureCell::paintEvent(QPaintEvent* event) {
    GuardedPaint(*this, [&](QPainter& painter) { Paint(painter, event->region()); });
}

void TPictureCell::Paint(QPainter& painter, const QRegion& region) {
    if (placement != TPlacement::Stretched) {
        PaintPart(painter);
        return;
    }
    const QImage& image = StretchedImage();
    if (image.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    // Under scattered cells, one draw would go through all the clip's spans at once, and past a
    // hundred spans the painter hands them to a thread pool: draw part by part.
    const qreal ratio = image.devicePixelRatio();
    for (const QRect& piece : region) {
        painter.drawImage(piece.topLeft(), image,
                          QRectF(QPointF(piece.topLeft()) * ratio, QSizeF(piece.size()) * ratio));
    }
}

void TPictureCell::PaintPicture(QPainter& painter, QPoint origin) {
    if (part && drawn.isNull()) {
        drawn = PaintReady(part);
    }
    if (!drawn.isNull()) {
        painter.drawImage(origin + partPlace, drawn);
    }
}

void TPictureCell::PaintPart(QPainter& painter) {
    if (part && drawn.isNull()) {
        drawn = PaintReady(part);
    }
    if (drawn.isNull() && !backdrop) {
        return;
    }
    if (backdrop && !Covers(drawn, partPlace)) {
        const QImage& under = Underlay();
        if (under.isNull()) {
            painter.fillRect(rect(), backdrop->palette().window());
        } else if (const QRectF source = UnderlaySource(under.devicePixelRatio());
                   source == QRectF(underlayPixels)) {
            painter.drawImage(QPointF(0, 0), under);
        } else {
            // A fractional ratio puts the cell between the backdrop's pixels.
            painter.drawImage(QPointF(0, 0), under,
                              source.translated(-QPointF(underlayPixels.topLeft())));
        }
    }
    PaintPicture(painter, QPoint());
}

// The cells in front paint their uncovered parts from this picture, which has changed; being
// opaque, they are not repainted with it by themselves. (A resize repaints everything where the
// picture was and is.)
void TPictureCell::UpdateCellsInFront() {
    if (!parentWidget()) {
        return;
    }
    for (QObject* sibling : parentWidget()->children()) {
        if (auto* cell = dynamic_cast<TPictureCell*>(sibling); cell && cell->backdrop == this) {
            cell->Repaint();
        }
    }
}
