/*
 * Paints the sample pictures with QPainter, layer by layer. QuestionPictures walks kDrawings and
 * has Card run each drawing function on a fresh image, through a painter that is already scaled,
 * so those functions work only in frame units. Later shapes cover earlier ones, so the order of
 * calls within a drawing matters, and so does setting the pen and brush before each shape that
 * needs new ones. PlaceholderPicture goes round Card and works in real pixels.
 */
#include "QuestionPictures.h"

#include "quiz/Boards.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Every picture is drawn in a 100 x 100 frame on a white card and scaled to the cell.
using TDraw = void (*)(QPainter&);

// The width is in frame units and is scaled with the shape. Half of it falls outside the path, so
// a 3-wide outline at x = 6 reaches out to 4.5; leave that room at the frame's edge.
QPen Outline(const QColor& colour, double width = 3) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The focal point lies up and to the left of the centre, which makes the shape look lit from
// there. For the apple, centre (50, 56) and radius 42 put it at (37.4, 43.4). Past the radius the
// dark colour simply goes on.
QRadialGradient Shine(QPointF centre, double radius, const QColor& light, const QColor& dark) {
    QRadialGradient gradient(centre, radius, centre - QPointF(radius * 0.3, radius * 0.3));
    gradient.setColorAt(0, light);
    gradient.setColorAt(1, dark);
    return gradient;
}

// A green leaf from its stalk to its tip and back, bending out through one control point each way.
void DrawLeaf(QPainter& p, QPointF stalk, QPointF out, QPointF tip, QPointF back) {
    QPainterPath leaf;
    leaf.moveTo(stalk);
    leaf.quadTo(out, tip);
    leaf.quadTo(back, stalk);
    p.setPen(Outline(QColor(30, 110, 30), 2));
    p.setBrush(QColor(80, 180, 60));
    p.drawPath(leaf);
}

void DrawApple(QPainter& p) {
    QPainterPath body;
    // Runs clockwise from the dip at the top. The left half mirrors the right about x = 50 (66 and
    // 34, 92 and 8, 88 and 12), so a change to one side needs its twin on the other.
    body.moveTo(50, 30);
    body.cubicTo(66, 18, 92, 26, 88, 54);
    body.cubicTo(85, 78, 68, 94, 50, 86);
    body.cubicTo(32, 94, 15, 78, 12, 54);
    body.cubicTo(8, 26, 34, 18, 50, 30);
    p.setPen(Outline(QColor(140, 10, 20)));
    p.setBrush(Shine(QPointF(50, 56), 42, QColor(255, 90, 80), QColor(200, 20, 30)));
    p.drawPath(body);

    p.setPen(Outline(QColor(100, 60, 20), 5));
    p.drawLine(QPointF(50, 31), QPointF(54, 12));

    DrawLeaf(p, QPointF(55, 20), QPointF(66, 6), QPointF(80, 12), QPointF(70, 26));

    p.setPen(Qt::NoPen);
    // Partly transparent, so the red shading still shows through the highlight.
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QRectF(24, 40, 10, 16));
}

void DrawStar(QPainter& p) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Even steps are the tips and odd ones the notches. With y growing downwards, -90 degrees
        // points up: i = 0 gives the tip (50, 8) and i = 5 the notch (50, 73). The centre is at
        // 54, not 50, because the two lower tips reach only to about y = 91.
        const double radius = i % 2 == 0 ? 46 : 19;
        const double angle = qDegreesToRadians(-90.0 + 36.0 * i);
        star << QPointF(50 + radius * std::cos(angle), 54 + radius * std::sin(angle));
    }
    p.setPen(Outline(QColor(220, 110, 0), 4));
    p.setBrush(Shine(QPointF(50, 54), 44, QColor(255, 240, 120), QColor(255, 185, 0)));
    p.drawPolygon(star);
}

void DrawBall(QPainter& p) {
    const QRectF ball(8, 8, 84, 84);
    const QColor colours[] = {QColor(230, 30, 40),   QColor(255, 255, 255), QColor(30, 110, 230),
                              QColor(255, 255, 255), QColor(255, 200, 0),   QColor(255, 255, 255)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(colours[i]);
        // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // first wedge starts at 90 * 16 = 1440, the top of the ball, and six spans of 960 close
        // the circle.
        p.drawPie(ball, (90 + 60 * i) * 16, 60 * 16);
    }
    // Without this the outline's ellipse would be filled with the last wedge's colour and hide all
    // six.
    p.setBrush(Qt::NoBrush);
    p.setPen(Outline(QColor(40, 40, 80), 3));
    p.drawEllipse(ball);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QRectF(42, 42, 16, 16));
}

void DrawFish(QPainter& p) {
    QPolygonF tail;
    // The tail's point at x = 70 and the fin's base lie inside the body's ellipse, which spans x 6
    // to 76, so both must be drawn before the body covers them.
    tail << QPointF(70, 50) << QPointF(95, 28) << QPointF(90, 50) << QPointF(95, 72);
    p.setPen(Outline(QColor(170, 70, 0)));
    p.setBrush(QColor(255, 120, 20));
    p.drawPolygon(tail);

    QPolygonF fin;
    fin << QPointF(38, 32) << QPointF(52, 16) << QPointF(62, 33);
    p.drawPolygon(fin);

    p.setBrush(Shine(QPointF(40, 50), 38, QColor(255, 200, 60), QColor(255, 130, 0)));
    p.drawEllipse(QRectF(6, 28, 70, 44));

    p.setPen(Outline(QColor(200, 90, 0), 2.5));
    // From -60 to +60 degrees: the right-hand side of the ellipse, a gill line that bulges towards
    // the tail.
    p.drawArc(QRectF(30, 36, 16, 28), -60 * 16, 120 * 16);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(22, 45), 7, 7);
    p.setBrush(QColor(20, 20, 40));
    p.drawEllipse(QPointF(21, 45), 3.5, 3.5);
}

void DrawFlower(QPainter& p) {
    p.setPen(Outline(QColor(40, 130, 40), 6));
    // Starts behind the blossom, so the petals drawn later hide its upper end.
    p.drawLine(QPointF(50, 50), QPointF(50, 96));
    DrawLeaf(p, QPointF(50, 84), QPointF(62, 66), QPointF(78, 72), QPointF(66, 88));

    p.setPen(Outline(QColor(190, 30, 120), 2.5));
    p.setBrush(QColor(255, 110, 190));
    for (int i = 0; i < 5; ++i) {
        const double angle = qDegreesToRadians(-90.0 + 72.0 * i);
        // Neighbouring centres are about 26 apart and the petals 30 across, so they overlap
        // without gaps. Each begins 7 from the middle, a hole that the disc of radius 13 then
        // covers.
        p.drawEllipse(QPointF(50 + 22 * std::cos(angle), 40 + 22 * std::sin(angle)), 15, 15);
    }
    p.setPen(Outline(QColor(210, 120, 0), 2.5));
    p.setBrush(QColor(255, 210, 30));
    p.drawEllipse(QPointF(50, 40), 13, 13);
}

void DrawMushroom(QPainter& p) {
    QPainterPath stem;
    stem.moveTo(38, 52);
    stem.cubicTo(34, 70, 32, 88, 40, 92);
    stem.lineTo(60, 92);
    stem.cubicTo(68, 88, 66, 70, 62, 52);
    stem.closeSubpath();
    p.setPen(Outline(QColor(150, 120, 80)));
    p.setBrush(QColor(250, 235, 205));
    p.drawPath(stem);

    QPainterPath cap;
    cap.moveTo(6, 58);
    // A curve does not reach its control points: with these at y = 10 the cap's top comes to y =
    // 22. The lower edge rises to y = 52 in the middle, where it hides the top of the stem.
    cap.cubicTo(6, 10, 94, 10, 94, 58);
    cap.cubicTo(70, 50, 30, 50, 6, 58);
    p.setPen(Outline(QColor(140, 10, 20)));
    p.setBrush(Shine(QPointF(50, 40), 46, QColor(255, 80, 70), QColor(205, 20, 25)));
    p.drawPath(cap);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(30, 38), 7, 6);
    p.drawEllipse(QPointF(55, 27), 8, 6);
    p.drawEllipse(QPointF(74, 42), 6, 5);
    p.drawEllipse(QPointF(48, 46), 5, 4);
}

void DrawSun(QPainter& p) {
    p.setPen(Outline(QColor(255, 140, 0), 7));
    for (int i = 0; i < 12; ++i) {
        const double angle = qDegreesToRadians(30.0 * i);
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        // The round pen ends add 3.5 at each end, so a ray covers 29.5 to 48.5 from the centre.
        // That clears the disc, whose outline ends at 28.5, and stays inside the frame.
        p.drawLine(QPointF(50 + 33 * c, 50 + 33 * s), QPointF(50 + 45 * c, 50 + 45 * s));
    }
    p.setPen(Outline(QColor(235, 130, 0), 3));
    p.setBrush(Shine(QPointF(50, 50), 27, QColor(255, 250, 150), QColor(255, 200, 0)));
    p.drawEllipse(QPointF(50, 50), 27, 27);
}

void DrawBalloon(QPainter& p) {
    QPainterPath string;
    string.moveTo(50, 74);
    string.cubicTo(40, 82, 60, 88, 48, 98);
    p.setPen(Outline(QColor(90, 90, 90), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);

    QPolygonF knot;
    // Covers the string's start at y = 74, and has its own tip at y = 70 covered by the balloon,
    // which reaches down to 72.
    knot << QPointF(50, 70) << QPointF(44, 78) << QPointF(56, 78);
    p.setPen(Outline(QColor(90, 20, 140), 2));
    p.setBrush(QColor(150, 60, 210));
    p.drawPolygon(knot);

    p.setPen(Outline(QColor(90, 20, 140)));
    p.setBrush(Shine(QPointF(50, 38), 34, QColor(215, 150, 255), QColor(140, 50, 200)));
    p.drawEllipse(QRectF(20, 4, 60, 68));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawEllipse(QRectF(32, 16, 10, 16));
}

void DrawCar(QPainter& p) {
    QPainterPath body;
    body.moveTo(6, 70);
    body.lineTo(6, 54);
    body.quadTo(6, 48, 14, 47);
    body.lineTo(26, 46);
    body.lineTo(36, 28);
    body.quadTo(38, 24, 44, 24);
    body.lineTo(66, 24);
    body.quadTo(71, 24, 74, 29);
    body.lineTo(84, 46);
    body.quadTo(94, 48, 94, 56);
    body.lineTo(94, 70);
    body.closeSubpath();
    p.setPen(Outline(QColor(20, 70, 150)));
    p.setBrush(QColor(40, 130, 240));
    p.drawPath(body);

    p.setPen(Outline(QColor(20, 70, 150), 2));
    p.setBrush(QColor(210, 240, 255));
    QPolygonF front;
    front << QPointF(32, 46) << QPointF(40, 30) << QPointF(49, 30) << QPointF(49, 46);
    QPolygonF back;
    back << QPointF(55, 46) << QPointF(55, 30) << QPointF(65, 30) << QPointF(75, 46);
    p.drawPolygon(front);
    p.drawPolygon(back);

    p.setPen(Outline(QColor(30, 30, 30), 2));
    for (double x : {27.0, 73.0}) {
        // Set anew for each wheel, since the hub leaves its light brush behind.
        p.setBrush(QColor(45, 45, 50));
        p.drawEllipse(QPointF(x, 72), 12, 12);
        p.setBrush(QColor(200, 200, 205));
        p.drawEllipse(QPointF(x, 72), 5, 5);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(QRectF(86, 52, 6, 6));
}

// 1.jpg, 2.jpg, ... in this order.
const TDraw kDrawings[] = {DrawApple, DrawStar,     DrawBall,    DrawFish, DrawFlower,
                           DrawSun,   DrawMushroom, DrawBalloon, DrawCar};

QImage Card(TDraw draw) {
    QImage image(kCellSide, kCellSide, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the white must come before any drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kCellSide / 100.0, kCellSide / 100.0);
    draw(painter);
    return image;
}

} // namespace

std::vector<QImage> QuestionPictures() {
    std::vector<QImage> pictures;
    for (TDraw draw : kDrawings) {
        pictures.push_back(Card(draw));
    }
    return pictures;
}

QImage PlaceholderPicture() {
    QImage image(kCellSide, kCellSide, QImage::Format_RGB32);
    image.fill(QColor(226, 233, 240));
    QPainter painter(&image);
    painter.setPen(QColor(208, 217, 227));
    // A one-pixel pen draws the right and bottom lines at x + width and y + height, here kCellSide
    // - 3, which leaves the same two-pixel margin on all four sides.
    painter.drawRect(QRect(2, 2, kCellSide - 5, kCellSide - 5));
    return image;
}
