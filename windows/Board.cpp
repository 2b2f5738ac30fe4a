#include "Board.h"

#include "Bevel.h"
#include "GuardedPaint.h"
#include "PictureCell.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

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
    cell->SetRepaint([this, place] { CellChanged(place); });
    CellChanged(place);
}

// A tap changes one cell, and only it is repainted. When a second cell changes before the
// repaint, it is a fill, which changes all the board's cells, and the whole board is repainted:
// marked cell by cell, the window's bookkeeping would cost more than drawing them.
void TBoard::CellChanged(QRect place) {
    if (requested.contains(place)) {
        return;
    }
    requested = requested.isNull() ? place : rect();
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
