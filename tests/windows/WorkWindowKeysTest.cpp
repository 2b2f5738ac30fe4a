#include "CaptionPanel.h"
#include "WorkWindowFixture.h"
#include "quiz/Quiz.h"
#include "tests/qtshared/ErrorLog.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

QString Focused() {
    QWidget* widget = QApplication::focusWidget();
    return widget ? widget->objectName() : QString();
}

QString Image(int cell) { return QStringLiteral("Image%1").arg(cell); }

// The answer tiles in reading order, row by row from the top, each row from the left.
QStringList TilesInReadingOrder() {
    QStringList names;
    for (const auto& row : kAnswerBoard) {
        for (int cell : row) {
            names << Image(cell);
        }
    }
    return names;
}

// Where the focus mark lies around a cell: two pixels of black, then two of white, beginning
// three pixels outside the cell, on every side.
struct TMarkProbe {
    int out; // pixels outside the cell's left edge, along its middle row
    QColor colour;
};
const TMarkProbe kMark[] = {{3, Qt::black}, {4, Qt::black}, {5, Qt::white}, {6, Qt::white}};

} // namespace

// The work window played from the keyboard: Tab and the arrows among the tiles, Space and Enter
// as taps, Enter on Ok, and the focus mark.
class TWorkWindowKeysTest : public TWorkWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        Open();
        form3->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form3.get()));
    }
    void cleanup() { Close(); }

    void TabGoesThroughTilesInReadingOrder();
    void ArrowsStepByColumnAndRow_data();
    void ArrowsStepByColumnAndRow();
    void KeysTapAsClicksDo();
    void FocusMarkShowsOnlyOnTheFocusedTile();
    void OkHandsItsFocusBackAsItCame();

private:
    QWidget* Tile(int cell) const { return Find<QWidget>(Image(cell)); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    QColor MarkPixel(int cell, int out) const {
        const QRect place = CellRect(cell);
        return PixelAt(*Client(), QPoint(place.left() - out, place.center().y()));
    }
};

void TWorkWindowKeysTest::TabGoesThroughTilesInReadingOrder() {
    // Nothing is focused unseen: no control has the focus until Tab, not even after a click.
    QCOMPARE(Focused(), QString());
    ClickTile(25);
    QCOMPARE(Focused(), QString());
    QStringList visited;
    for (int i = 0; i < 25; ++i) {
        Press(Qt::Key_Tab);
        visited << Focused();
    }
    // Ok takes no focus while it is disabled.
    QCOMPARE(visited, TilesInReadingOrder() << Image(25));

    folder->Write("ris/slog.plv", kAdditions);
    folder->WritePicture("ris/1.jpg", Rgb(kRed));
    StartAddition();
    visited.clear();
    for (int i = 0; i < 24; ++i) {
        Press(Qt::Key_Tab);
        visited << Focused();
    }
    QCOMPARE(visited, TilesInReadingOrder().mid(1) << QStringLiteral("BitBtn1"));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focused(), Image(48));
}

void TWorkWindowKeysTest::ArrowsStepByColumnAndRow_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("right along the top row") << 25 << int(Qt::Key_Right) << 26;
    QTest::newRow("right from a row's end to the next row's start")
        << 28 << int(Qt::Key_Right) << 32;
    QTest::newRow("left back to the row above") << 32 << int(Qt::Key_Left) << 28;
    QTest::newRow("down one row") << 25 << int(Qt::Key_Down) << 32;
    QTest::newRow("up one row, tiles not in number order") << 44 << int(Qt::Key_Up) << 38;
    QTest::newRow("down to the bottom row") << 37 << int(Qt::Key_Down) << 47;
    QTest::newRow("left at the first tile stays") << 25 << int(Qt::Key_Left) << 25;
    QTest::newRow("up at the top row stays") << 27 << int(Qt::Key_Up) << 27;
    QTest::newRow("right at the last tile stays") << 48 << int(Qt::Key_Right) << 48;
    QTest::newRow("down at the bottom row stays") << 46 << int(Qt::Key_Down) << 46;
}

void TWorkWindowKeysTest::ArrowsStepByColumnAndRow() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    Tile(from)->setFocus(Qt::TabFocusReason);
    Press(static_cast<Qt::Key>(key));
    QCOMPARE(Focused(), Image(to));
}

// Each press of Space or Enter is one tap, as each click is; a key held down is one press, as a
// button held down is one click. Enter on Ok answers.
void TWorkWindowKeysTest::KeysTapAsClicksDo() {
    TErrorLog errors;
    folder->Write("ris/slog.plv", kAdditions);
    folder->WritePicture("ris/1.jpg", Rgb(kRed));
    folder->WritePicture("ris/icon.jpg", Rgb(kGreen));
    StartAddition();
    QWidget* tile = Tile(26);
    tile->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    QCOMPARE(form3->Quiz().State().TapCount, 1);
    QVERIFY(Near(CellColour(26), kRed, kJpegTolerance));
    Press(Qt::Key_Space);
    Press(Qt::Key_Return);
    QTest::keyClick(tile, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(form3->Quiz().State().TapCount, 4);
    QTest::sendKeyEvent(QTest::KeyAction::Press, tile, Qt::Key_Space, ' ', Qt::NoModifier);
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(tile, &repeated);
    QTest::sendKeyEvent(QTest::KeyAction::Release, tile, Qt::Key_Space, ' ', Qt::NoModifier);
    QCOMPARE(form3->Quiz().State().TapCount, 5);
    ClickTile(27);
    QCOMPARE(form3->Quiz().State().TapCount, 6);
    QCOMPARE(Focused(), Image(26)); // a click takes no focus

    // 2+1= answered with 6 taps: wrong, counted as a click on Ok counts it.
    auto* ok = Find<QPushButton>(QStringLiteral("BitBtn1"));
    ok->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 1"));
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("1+1="));
    QVERIFY(errors.entries.isEmpty());
}

void TWorkWindowKeysTest::FocusMarkShowsOnlyOnTheFocusedTile() {
    QList<QColor> before;
    QList<QColor> elsewhere;
    for (const TMarkProbe& probe : kMark) {
        before << MarkPixel(31, probe.out);
        elsewhere << MarkPixel(44, probe.out);
    }
    Tile(31)->setFocus(Qt::TabFocusReason);
    for (const TMarkProbe& probe : kMark) {
        QCOMPARE(MarkPixel(31, probe.out).name(), probe.colour.name());
        QCOMPARE(MarkPixel(44, probe.out), elsewhere[&probe - kMark]);
    }
    QCOMPARE(MarkPixel(31, 1), PixelAt(*Client(), CellRect(31).topLeft() - QPoint(1, 0)));
    Press(Qt::Key_Right);
    QCOMPARE(Focused(), Image(30));
    for (const TMarkProbe& probe : kMark) {
        QCOMPARE(MarkPixel(31, probe.out), before[&probe - kMark]);
        QCOMPARE(MarkPixel(30, probe.out).name(), probe.colour.name());
    }
}

// After a click on Ok nothing has the focus when the run ends and Ok is disabled, as before the
// tiles could take it, and no mark shows; after Tab and Enter it goes on to the first tile, where
// the keyboard goes on.
void TWorkWindowKeysTest::OkHandsItsFocusBackAsItCame() {
    folder->Write("ris/slog.plv", "\xB9"
                                  "1\r\n0+0=\r\n0+0=\r\n");
    folder->WritePicture("ris/1.jpg", Rgb(kRed));
    auto* ok = Find<QPushButton>(QStringLiteral("BitBtn1"));

    StartAddition();
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(Focused(), QStringLiteral("BitBtn1"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!ok->isEnabled());
    QCOMPARE(Focused(), QString());

    form3->N5Click();
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focused(), QStringLiteral("BitBtn1"));
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QVERIFY(!ok->isEnabled());
    QCOMPARE(Focused(), Image(25));
}

QTEST_MAIN(TWorkWindowKeysTest)
#include "WorkWindowKeysTest.moc"
