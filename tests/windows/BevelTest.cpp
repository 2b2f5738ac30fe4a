/*
 * Paints a small frame on a plain ground and samples single pixels, to check which lines are dark,
 * which are light and that the inside stays clear.
 */
#include "Bevel.h"
#include "tests/qtshared/Probes.h"

#include <QTest>

class TBevelTest : public QObject {
    Q_OBJECT

private slots:
    void BevelLines_data();
    void BevelLines();
};

void TBevelTest::BevelLines_data() {
    QTest::addColumn<bool>("sunken");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("shadow");
    // Sunken has its shadow at the top and left, raised at the right and bottom, so the expected
    // shadow is the flag itself for the first three points and its opposite for the last two.
    for (bool sunken : {true, false}) {
        const char* kind = sunken ? "sunken" : "raised";
        QTest::addRow("%s top", kind) << sunken << QPoint(5, 0) << sunken;
        QTest::addRow("%s left", kind) << sunken << QPoint(0, 4) << sunken;
        QTest::addRow("%s top-left corner", kind) << sunken << QPoint(0, 0) << sunken;
        QTest::addRow("%s right", kind) << sunken << QPoint(9, 4) << !sunken;
        QTest::addRow("%s bottom", kind) << sunken << QPoint(5, 7) << !sunken;
    }
}

// A 10 x 8 frame: its lines at x = 0 and 9, y = 0 and 7; everything inside shows through.
void TBevelTest::BevelLines() {
    QFETCH(bool, sunken);
    QFETCH(QPoint, point);
    QFETCH(bool, shadow);
    TGround ground;
    TBevel bevel(&ground, sunken ? TBevel::TStyle::Sunken : TBevel::TStyle::Raised);
    bevel.setGeometry(20, 30, 10, 8);
    const QPalette& colours = bevel.palette();
    const QColor line = colours.color(shadow ? QPalette::Dark : QPalette::Light);
    // Points are relative to the frame, so (9, 4) is read at (29, 34) on the ground.
    QCOMPARE(PixelAt(ground, point + QPoint(20, 30)).name(), line.name());
    // This is (5, 4) within the frame, clear of all four lines.
    QCOMPARE(PixelAt(ground, QPoint(25, 34)).name(), TGround::kColour.name());
    QVERIFY(bevel.testAttribute(Qt::WA_TransparentForMouseEvents));
}

QTEST_MAIN(TBevelTest)
#include "BevelTest.moc"
