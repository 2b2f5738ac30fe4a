#include "CaptionPanel.h"
#include "Probes.h"

#include <QImage>
#include <QTest>

namespace {

QRect TextBounds(QWidget& widget, const QColor& ink) {
    const QImage image = widget.grab().toImage();
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == ink) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

} // namespace

class TCaptionPanelTest : public QObject {
    Q_OBJECT

private slots:
    void PanelEdges_data();
    void PanelEdges();
    void PanelCaptionCentred();
};

void TCaptionPanelTest::PanelEdges_data() {
    QTest::addColumn<bool>("doubleSunken");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("role"); // -1 for the fill colour
    const int dark = QPalette::Dark;
    const int light = QPalette::Light;
    QTest::newRow("raised: top") << false << QPoint(30, 0) << light;
    QTest::newRow("raised: left") << false << QPoint(0, 20) << light;
    QTest::newRow("raised: bottom") << false << QPoint(30, 39) << dark;
    QTest::newRow("raised: right") << false << QPoint(59, 20) << dark;
    QTest::newRow("raised: fill next to the edge") << false << QPoint(1, 1) << -1;
    QTest::newRow("double sunken: outermost left") << true << QPoint(0, 20) << dark;
    QTest::newRow("double sunken: innermost left") << true << QPoint(5, 20) << dark;
    QTest::newRow("double sunken: innermost top") << true << QPoint(30, 5) << dark;
    QTest::newRow("double sunken: innermost right") << true << QPoint(54, 20) << light;
    QTest::newRow("double sunken: outermost bottom") << true << QPoint(30, 39) << light;
    QTest::newRow("double sunken: fill inside six pixels") << true << QPoint(6, 20) << -1;
}

void TCaptionPanelTest::PanelEdges() {
    QFETCH(bool, doubleSunken);
    QFETCH(QPoint, point);
    QFETCH(int, role);
    TCaptionPanel panel(nullptr, doubleSunken ? TCaptionPanel::TEdge::DoubleSunken
                                              : TCaptionPanel::TEdge::Raised);
    panel.resize(60, 40);
    panel.SetColour(QColor(0, 166, 166));
    const QColor expected =
        role < 0 ? QColor(0, 166, 166) : panel.palette().color(QPalette::ColorRole(role));
    QCOMPARE(PixelAt(panel, point).name(), expected.name());
}

void TCaptionPanelTest::PanelCaptionCentred() {
    TCaptionPanel panel(nullptr);
    panel.resize(137, 25);
    panel.SetColour(Qt::white);
    panel.SetTextColour(QColor(255, 0, 255));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    panel.setFont(font);
    QVERIFY(TextBounds(panel, QColor(255, 0, 255)).isNull());

    panel.SetCaption(QStringLiteral("Молодец!"));
    const QRect ink = TextBounds(panel, QColor(255, 0, 255));
    QVERIFY(!ink.isNull());
    QVERIFY2(std::abs(ink.center().x() - 68) <= 2, qPrintable(QString::number(ink.center().x())));
    QVERIFY2(std::abs(ink.center().y() - 12) <= 3, qPrintable(QString::number(ink.center().y())));
    QCOMPARE(panel.focusPolicy(), Qt::NoFocus);

    panel.SetCaption(QString());
    QVERIFY(TextBounds(panel, QColor(255, 0, 255)).isNull());
}

QTEST_MAIN(TCaptionPanelTest)
#include "CaptionPanelTest.moc"
