/*
 * Samples single pixels of picture cells to check where each placement puts the picture and what
 * shows in the part of a cell the picture leaves free. The data methods supply points in the
 * cell's own coordinates, and the tests move them to the ground's coordinates and read the ground,
 * so a point outside the cell gives the ground's colour. Colours are compared with a tolerance
 * because the fixtures are JPEGs. The last test needs a window on the screen, since it counts the
 * paint events that a change to the cell or its backdrop brings.
 */
#include "PictureCell.h"
#include "picture/Picture.h"
#include "tests/qtshared/Probes.h"

#include <QImage>
#include <QTest>

namespace {

// Flat fields of the baseline fixture: red at its top left, blue below that, yellow at its bottom
// right.
const QColor kRed(220, 40, 40);
const QColor kBlue(40, 60, 200);
const QColor kYellow(240, 220, 40);
// JPEG leaves flat fields within a few levels of their colour.
constexpr int kJpegTolerance = 12;

} // namespace

class TPictureCellTest : public QObject {
    Q_OBJECT

private slots:
    void CellPlacement_data();
    void CellPlacement();
    void CellOverBackdrop_data();
    void CellOverBackdrop();
    void CellsInFrontFollowTheirBackdrop();
};

// The rows sit on either side of an edge where they can, so a picture off by one pixel changes at
// least one of the colours.
void TPictureCellTest::CellPlacement_data() {
    QTest::addColumn<int>("placement");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");
    const int topLeft = int(TPictureCell::TPlacement::TopLeft);
    const int centred = int(TPictureCell::TPlacement::Centred);
    const int stretched = int(TPictureCell::TPlacement::Stretched);
    // The 37 x 23 fixture is red in its top-left 16 x 16 and yellow from (16, 16) on.
    QTest::newRow("at the corner") << topLeft << QSize(41, 41) << QPoint(0, 0) << kRed;
    QTest::newRow("at natural size") << topLeft << QSize(41, 41) << QPoint(36, 22) << kYellow;
    QTest::newRow("nothing beyond the picture")
        << topLeft << QSize(41, 41) << QPoint(37, 5) << TGround::kColour;
    // x = 20 is the first column past a cell 20 wide, yet still inside the 37-pixel picture, so
    // the ground shows here only if the cell clips what it draws.
    QTest::newRow("cut off at the cell's edge")
        << topLeft << QSize(20, 10) << QPoint(20, 5) << TGround::kColour;
    QTest::newRow("centred: offset (41 - 37) / 2, (41 - 23) / 2")
        << centred << QSize(41, 41) << QPoint(2, 9) << kRed;
    QTest::newRow("centred: nothing left of the offset")
        << centred << QSize(41, 41) << QPoint(1, 9) << TGround::kColour;
    QTest::newRow("centred: nothing above the offset")
        << centred << QSize(41, 41) << QPoint(2, 8) << TGround::kColour;
    // The fixture's last pixel, (36, 22), moved by the offset (2, 9), lands on (38, 31).
    QTest::newRow("centred: the far corner")
        << centred << QSize(41, 41) << QPoint(38, 31) << kYellow;
    QTest::newRow("stretched: the corner") << stretched << QSize(74, 46) << QPoint(0, 0) << kRed;
    QTest::newRow("stretched: the far corner")
        << stretched << QSize(74, 46) << QPoint(73, 45) << kYellow;
    // 74 x 46 doubles the fixture, so (20, 20) comes from (10, 10), inside the red 16 x 16. Drawn
    // at natural size, the same point would be yellow.
    QTest::newRow("stretched: twice the red field")
        << stretched << QSize(74, 46) << QPoint(20, 20) << kRed;
}

void TPictureCellTest::CellPlacement() {
    QFETCH(int, placement);
    QFETCH(QSize, size);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    TGround ground;
    TPictureCell cell(&ground, TPictureCell::TPlacement(placement));
    cell.setGeometry(QRect(QPoint(50, 50), size));
    cell.SetPicture(PictureFixture("baseline.jpg"));
    const QColor actual = PixelAt(ground, point + QPoint(50, 50));
    QVERIFY2(Near(actual, colour, kJpegTolerance), qPrintable(actual.name()));
}

// An invalid colour marks the rows where the test takes the expected pixel from the backdrop
// itself instead of a constant.
void TPictureCellTest::CellOverBackdrop_data() {
    QTest::addColumn<bool>("backdropPicture");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour"); // invalid: what the backdrop itself paints there
    // The cell stands at (20, 0) on the backdrop, which stretches the 37 x 23 fixture to 74 x 46:
    // its fields meet at x = 32, y = 32. The cell shows the fixture itself, up to (36, 22).
    QTest::newRow("the picture where it reaches") << true << QPoint(5, 20) << kBlue;
    // x = 38 is past the picture's last column, 36. On the backdrop the point is (58, 5), since
    // the cell stands 20 to the right.
    QTest::newRow("right of the picture") << true << QPoint(38, 5) << QColor();
    // Column 11 of the cell is column 31 of the backdrop and column 12 is 32, so this pair of rows
    // catches a backdrop drawn one pixel out of place.
    QTest::newRow("below the picture, the backdrop's last red column")
        << true << QPoint(11, 27) << QColor();
    QTest::newRow("below the picture, the backdrop's first green column")
        << true << QPoint(12, 27) << QColor();
    QTest::newRow("the far corner") << true << QPoint(40, 40) << QColor();
    QTest::newRow("a backdrop without a picture: its window colour")
        << false << QPoint(38, 5) << QColor(90, 60, 150);
}

void TPictureCellTest::CellOverBackdrop() {
    QFETCH(bool, backdropPicture);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    TGround ground;
    TPictureCell backdrop(&ground, TPictureCell::TPlacement::Stretched);
    backdrop.setGeometry(10, 10, 74, 46);
    if (backdropPicture) {
        backdrop.SetPicture(PictureFixture("baseline.jpg"));
    } else {
        QPalette colours = backdrop.palette();
        colours.setColor(QPalette::Window, QColor(90, 60, 150));
        backdrop.setPalette(colours);
    }
    TPictureCell cell(&ground, TPictureCell::TPlacement::TopLeft);
    cell.setGeometry(30, 10, 41, 41);
    cell.SetPicture(PictureFixture("baseline.jpg"));
    cell.SetBackdrop(&backdrop);
    const QColor actual = PixelAt(ground, cell.pos() + point);
    if (colour.isValid()) {
        QVERIFY2(Near(actual, colour, kJpegTolerance), qPrintable(actual.name()));
    } else {
        // Grabbing the backdrop alone leaves out the cell, which is its sibling and not its child.
        // The names are compared exactly, without the tolerance, because both pixels come from the
        // same stretched picture.
        QCOMPARE(actual.name(), PixelAt(backdrop, cell.pos() - backdrop.pos() + point).name());
    }
}

// A cell in front of a backdrop is repainted alone, with nothing under it, and so it must be
// repainted whenever the backdrop's picture changes under it.
void TPictureCellTest::CellsInFrontFollowTheirBackdrop() {
    TGround ground;
    TPictureCell backdrop(&ground, TPictureCell::TPlacement::Stretched);
    backdrop.setGeometry(10, 10, 74, 46);
    backdrop.SetPicture(PictureFixture("baseline.jpg"));
    TPictureCell cell(&ground, TPictureCell::TPlacement::TopLeft);
    cell.setGeometry(30, 10, 41, 41);
    cell.SetPicture(PictureFixture("baseline.jpg"));
    cell.SetBackdrop(&backdrop);
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    TPaintCounter painted{&backdrop, &cell};

    // A new picture in the front cell must repaint that cell once and leave the backdrop alone.
    cell.SetPicture(PictureFixture("progressive.jpg"));
    QTRY_COMPARE(painted.Of(&cell), 1);
    QCOMPARE(painted.Of(&backdrop), 0);

    // The counts start again before each step, so the single paint expected next belongs to that
    // step only.
    painted.Reset();
    // Resizing stretches the backdrop's picture anew, which changes what shows through the cell
    // although the cell itself was not touched.
    backdrop.resize(80, 50);
    QTRY_COMPARE(painted.Of(&cell), 1);

    painted.Reset();
    // Red above y = 32 and blue below, stretched to 80 x 50: red right of the cell's picture.
    backdrop.SetPicture(PictureFixture("cut-data.jpg"));
    QTRY_COMPARE(painted.Of(&cell), 1);
    const QColor uncovered = PixelAt(ground, cell.pos() + QPoint(38, 5));
    QVERIFY2(Near(uncovered, kRed, kJpegTolerance), qPrintable(uncovered.name()));
}

QTEST_MAIN(TPictureCellTest)
#include "PictureCellTest.moc"
