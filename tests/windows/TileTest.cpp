/*
 * Sends mouse events to a window holding one tile and follows a single running count of clicks.
 * The tile covers (10, 10) to (50, 50), so (30, 30) is inside it and (120, 120) outside.
 */
#include "Tile.h"
#include "tests/qtshared/Probes.h"

#include <QTest>
#include <QWindow>

class TTileTest : public QObject {
    Q_OBJECT

private slots:
    void TileClicks();
};

// Events go in through the window, as the platform delivers them, so Qt makes its own
// double-click out of two quick presses.
void TTileTest::TileClicks() {
    TGround ground;
    TTile tile(&ground);
    tile.setGeometry(10, 10, 41, 41);
    int clicks = 0;
    tile.OnClick([&] { ++clicks; });
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    QWindow* window = ground.windowHandle();
    QCOMPARE(tile.cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(clicks, 1);

    // The delay of 1000 ms keeps this press from pairing with the previous one as a double-click.
    // A press released outside is no click, nor is the reverse below.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(30, 30), 1000);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(120, 120));
    QCOMPARE(clicks, 1);

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(120, 120), 1000);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(clicks, 1);

    QTest::mouseClick(window, Qt::RightButton, {}, QPoint(30, 30), 1000);
    QCOMPARE(clicks, 1);

    // Both presses of a double-click together add one click: 1 becomes 2.
    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(30, 30), 1000);
    QCOMPARE(clicks, 2);

    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(30, 30), 1000);
    QCOMPARE(clicks, 3);
}

QTEST_MAIN(TTileTest)
#include "TileTest.moc"
