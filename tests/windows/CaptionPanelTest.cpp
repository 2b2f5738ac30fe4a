#include "CaptionPanel.h"
#include "AllocationFailure.h"
#include "Fonts.h"
#include "tests/qtshared/Probes.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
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

// Arms an allocation failure just before the panel's own paint handler runs.
class TFailingPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && armed) {
            armed = false;
            FailNextAllocation();
        }
        return false;
    }

public:
    bool armed = true;
};

// Expression panel's design: 329 x 57, Arial 43 px.
void ExpressionDesign(TCaptionPanel& panel) {
    panel.resize(329, 57);
    panel.SetColour(QColor(128, 128, 255));
    panel.SetTextColour(Qt::black);
    panel.setFont(ArialFont(43));
}

} // namespace

class TCaptionPanelTest : public QObject {
    Q_OBJECT

private slots:
    void PanelEdges_data();
    void PanelEdges();
    void PanelCaptionCentred();
    void LongCaptionsCut_data();
    void LongCaptionsCut();
    void ShrinkKeepsTheFontsLook();
    void PaintSurvivesAllocationFailure();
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

void TCaptionPanelTest::LongCaptionsCut_data() {
    const QString apple = QString::fromUtf8("\xF0\x9F\x8D\x8E"); // U+1F34E, a surrogate pair
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits") << "12+30=" << false;
    QTest::newRow("a little too wide") << "1234567890+1234567890=" << true;
    QTest::newRow("a million characters") << QString(1'000'000, '7') << true;
    QTest::newRow("a million zero-width spaces") << QString(1'000'000, QChar(0x200B)) << true;
    QTest::newRow("surrogate pairs") << apple.repeated(100'000) << true;
    QTest::newRow("a NUL") << QStringLiteral("1\0+1=") << false;
}

// A file's text is shown at the panel's size, cut with "…" where it is too wide, and only the
// part that can show is ever laid out; the panel keeps the whole caption.
void TCaptionPanelTest::LongCaptionsCut() {
    QFETCH(QString, caption);
    QFETCH(bool, cut);
    TCaptionPanel panel(nullptr);
    ExpressionDesign(panel);
    QElapsedTimer clock;
    clock.start();
    panel.SetCaption(caption);
    const QRect ink = TextBounds(panel, Qt::black);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(panel.Caption(), caption);
    QCOMPARE(panel.ShownFont().pixelSize(), 43);
    const QString shown = panel.ShownText();
    QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
    if (!cut) {
        QCOMPARE(shown, QString(caption).replace(QChar(0), QStringLiteral("\\0")));
    }
    QVERIFY(QFontMetricsF(panel.ShownFont()).horizontalAdvance(shown) <= 327);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QVERIFY(!shown[i].isHighSurrogate() ||
                (i + 1 < shown.size() && shown[i + 1].isLowSurrogate()));
    }
    QVERIFY(!ink.isNull());
}

// A text of the program's own shrinks in its panel's face and weight, and grows back when the
// next one fits.
void TCaptionPanelTest::ShrinkKeepsTheFontsLook() {
    TCaptionPanel panel(nullptr);
    ExpressionDesign(panel);
    QFont bold = ArialFont(43, true);
    panel.setFont(bold);
    panel.SetCaption(QStringLiteral("Графический файл не найден!"), TCaptionPanel::TFit::Shrink);
    QVERIFY(panel.ShownFont().pixelSize() < 43);
    QVERIFY(panel.ShownFont().bold());
    QCOMPARE(panel.ShownFont().family(), bold.family());
    panel.SetCaption(QStringLiteral("2+1="), TCaptionPanel::TFit::Shrink);
    QCOMPARE(panel.ShownFont().pixelSize(), 43);
    panel.SetCaption(QStringLiteral("Графический файл не найден!"), TCaptionPanel::TFit::Cut);
    QCOMPARE(panel.ShownFont().pixelSize(), 43);
    QVERIFY(panel.ShownText().endsWith(QChar(0x2026)));
    // A wider panel shows the whole text again.
    panel.SetCaption(QStringLiteral("Графический файл не найден!"), TCaptionPanel::TFit::Shrink);
    panel.resize(900, 57);
    panel.grab(); // a widget never shown is told of its new size when it is drawn
    QCOMPARE(panel.ShownFont().pixelSize(), 43);
    // Below the smallest size it shrinks to, a font never grows: the text is cut instead.
    panel.setFont(ArialFont(6));
    panel.resize(40, 20);
    panel.grab();
    QCOMPARE(panel.ShownFont().pixelSize(), 6);
    QVERIFY(panel.ShownText().endsWith(QChar(0x2026)));
}

// Memory that runs out while a panel paints ends that paint, not the program; the next paint
// draws the caption.
void TCaptionPanelTest::PaintSurvivesAllocationFailure() {
    TCaptionPanel panel(nullptr);
    ExpressionDesign(panel);
    panel.SetCaption(QStringLiteral("2+1="));
    TFailingPaint failing;
    panel.installEventFilter(&failing);
    panel.grab();
    QVERIFY(AllocationFailed());
    QVERIFY(!TextBounds(panel, Qt::black).isNull());
}

QTEST_MAIN(TCaptionPanelTest)
#include "CaptionPanelTest.moc"
