#include "Board.h"

#include "Bevel.h"
#include "GuardedPaint.h"
#include "PictureCell.h"
#include "Tile.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The focus mark lies in the gap between a cell's frame and its neighbours': two pixels of black
// and two of white, one of them showing on the light top and the other on the dark bottom of the
// background, and both on every picture's edge.
constexpr int kMarkInner = 2; // pixels between the cell and the mark: its frame's and one more
constexpr int kMarkWidth = 2; // of each colour

QRect MarkPlace(QRect place) {
    const int out = kMarkInner + 2 * kMarkWidth;
    return place.adjusted(-out, -out, out, out);
}

void DrawRing(QPainter& painter, QRect outer, int width, const QColor& colour) {
    painter.fillRect(outer.left(), outer.top(), outer.width(), width, colour);
    painter.fillRect(outer.left(), outer.bottom() - width + 1, outer.width(), width, colour);
    painter.fillRect(outer.left(), outer.top(), width, outer.height(), colour);
    painter.fillRect(outer.right() - width + 1, outer.top(), width, outer.height(), colour);
}

void DrawFocusMark(QPainter& painter, QRect place) {
    const QRect outer = MarkPlace(place);
    DrawRing(painter, outer, kMarkWidth, Qt::white);
    DrawRing(painter, outer.adjusted(kMarkWidth, kMarkWidth, -kMarkWidth, -kMarkWidth), kMarkWidth,
             Qt::black);
}

// The board is only a way of painting: assistive technology reads the cells under it, and
// nothing of the board itself.
class TBoardAccessible : public QAccessibleWidget {
public:
    explicit TBoardAccessible(TBoard* board) : QAccessibleWidget(board, QAccessible::Pane) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

// TBoard has no meta-object of its own, so Qt asks by the name "QWidget" and the object itself
// tells a board apart.
QAccessibleInterface* BoardInterface(const QString&, QObject* object) {
    if (auto* board = dynamic_cast<TBoard*>(object)) {
        return new TBoardAccessible(board);
    }
    return nullptr;
}

} // namespace

TBoard::TBoard(QWidget* parent, TPictureCell* background)
    : QWidget(parent), background(background) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    background->installEventFilter(this);
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(BoardInterface), true);
}

void TBoard::AddFrame(TBevel* frame) {
    frames.append(frame);
    layer = QImage();
    update(Place(*frame));
}

void TBoard::AddCell(TPictureCell* cell) {
    cells.append(cell);
    places.append(Place(*cell));
    const QRect place = places.last();
    cellsBounds |= place;
    cell->SetRepaint([this, place] { CellChanged(place); });
    CellChanged(place);
    if (auto* tile = dynamic_cast<TTile*>(cell)) {
        tile->OnFocusMark([this, place](bool shown) { FocusMarked(place, shown); });
    }
}

void TBoard::FocusMarked(QRect place, bool shown) {
    if (shown) {
        marked = place;
    } else if (marked == place) {
        marked = QRect();
    }
    update(MarkPlace(place));
}

// A tap changes one cell, and only it is repainted. When a second cell changes before the
// repaint, it is a fill, which changes all the board's cells, and the rectangle round all of them
// is repainted: marked cell by cell, the window's bookkeeping would cost more than drawing them.
// The board's own frame and margin round the cells do not change.
void TBoard::CellChanged(QRect place) {
    if (requested.contains(place)) {
        return;
    }
    requested = requested.isNull() ? place : cellsBounds;
    update(requested);
}

QRect TBoard::Place(const QWidget& widget) const { return widget.geometry().translated(-pos()); }

bool TBoard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == background && event->type() == QEvent::Resize) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void TBoard::paintEvent(QPaintEvent* event) {
    requested = QRect();
    GuardedPaint(*this, [&](QPainter& painter) { Paint(painter, event->region()); });
}

void TBoard::Paint(QPainter& painter, const QRegion& region) {
    PaintLayer(painter, region);
    const QRect bounds = region.boundingRect();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QRect& place = places[i];
        if (!bounds.intersects(place) || !region.intersects(place)) {
            continue;
        }
        try {
            cells[i]->PaintPicture(painter, place.topLeft());
        } catch (...) {
            painter.fillRect(place, kUndrawable);
        }
    }
    if (!marked.isNull() && region.intersects(MarkPlace(marked))) {
        DrawFocusMark(painter, marked);
    }
}

void TBoard::PaintLayer(QPainter& painter, const QRegion& region) {
    const QImage& image = Layer();
    const qreal ratio = image.devicePixelRatio();
    for (const QRect& piece : region) {
        painter.drawImage(piece.topLeft(), image,
                          QRectF(QPointF(piece.topLeft()) * ratio, QSizeF(piece.size()) * ratio));
    }
}

// Made once: the frames would otherwise be drawn line by line at every repaint, and the
// background's rows under the board fetched from the window-sized picture.
const QImage& TBoard::Layer() {
    const QImage& whole = background->StretchedImage();
    const qreal ratio = whole.isNull() ? devicePixelRatioF() : whole.devicePixelRatio();
    const QRect pixels =
        QRectF(QPointF(pos() - background->pos()) * ratio, QSizeF(size()) * ratio).toAlignedRect();
    if (!layer.isNull() && whole.cacheKey() == layerKey && layer.size() == pixels.size() &&
        layer.devicePixelRatio() == ratio) {
        return layer;
    }
    if (whole.isNull()) {
        layer = QImage(pixels.size(), QImage::Format_RGB32);
        layer.fill(background->palette().window().color());
    } else {
        layer = whole.copy(pixels);
    }
    layer.setDevicePixelRatio(ratio);
    layerKey = whole.cacheKey();
    QPainter painter(&layer);
    for (const TBevel* frame : frames) {
        frame->Draw(painter, Place(*frame));
    }
    return layer;
}
