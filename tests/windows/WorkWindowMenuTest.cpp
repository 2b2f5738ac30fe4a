/*
 * Drives the menu bar with clicks, keys and mouse moves and reads the effect from panel captions
 * and from the state of item N5. Opening a drop-down already selects its operation, shown in
 * Panel4, while N5 stays disabled until a level is chosen too. Menu checks the items as built,
 * before anything is opened; the other tests go through OpenMenu and then wait with QTRY macros,
 * as drop-downs open and close with a delay.
 */
#include "CaptionPanel.h"
#include "WorkWindowFixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

// The menu bar: its items and stored captions, and how opening, sliding and digits choose.
class TWorkWindowMenuTest : public TWorkWindowFixture {
    Q_OBJECT

private slots:
    void init() { Open(); }
    void cleanup() { Close(); }

    void Menu_data();
    void Menu();
    void OpeningSelectsOperation();
    void SlidingAlongTheBar();
    void DigitChoosesLevel();
};

void TWorkWindowMenuTest::Menu_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    const char* operations[] = {"Сложение", "Вычитание", "Умножение", "Деление"};
    for (int operation = 1; operation <= 4; ++operation) {
        QTest::addRow("N%d", operation) << QStringLiteral("N%1").arg(operation)
                                        << QString::fromUtf8(operations[operation - 1]) << true;
        // Level items are named level first, then operation: N21 is level 2 of addition. With its
        // three levels each operation gives four rows.
        for (int level = 1; level <= 3; ++level) {
            QTest::addRow("N%d%d", level, operation)
                << QStringLiteral("N%1%2").arg(level).arg(operation)
                << QStringLiteral("&%1 уровень").arg(level) << true;
        }
    }
    QTest::newRow("N5") << "N5"
                        << "Старт" << false;
    QTest::newRow("N6") << "N6"
                        << "О программе" << true;
    QTest::newRow("N7") << "N7"
                        << "Выход" << true;
}

// The stored captions carry their markers before any drop-down has been seen.
void TWorkWindowMenuTest::Menu() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    // A drop-down and its entry on the bar share one name; the type asked for tells them apart.
    auto* item = Find<QAction>(name);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->isEnabled(), enabled);
}

void TWorkWindowMenuTest::OpeningSelectsOperation() {
    QMenuBar* bar = form3->menuBar();
    QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
    QStringList order;
    for (QAction* item : bar->actions()) {
        order << item->objectName();
    }
    QCOMPARE(order, (QStringList{"N1", "N2", "N3", "N4", "N5", "N6", "N7"}));
    // N5 carries its check mark from the start, even while it is disabled.
    QVERIFY(Find<QAction>(QStringLiteral("N5"))->isChecked());

    QMenu* menu = OpenMenu(3);
    QVERIFY(menu->isVisible());
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Умножение"));
    // Leaving the drop-down without a level keeps the operation, but that alone does not enable
    // N5.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Умножение"));
    QVERIFY(!Find<QAction>(QStringLiteral("N5"))->isEnabled());
}

void TWorkWindowMenuTest::SlidingAlongTheBar() {
    QMenu* addition = OpenMenu(1);
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Сложение"));
    // Right moves from the open drop-down to its neighbour, which selects that operation as a
    // click would.
    QTest::keyClick(addition, Qt::Key_Right);
    QMenu* subtraction = Find<QMenu>(QStringLiteral("N2"));
    QTRY_VERIFY(subtraction->isVisible());
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Вычитание"));
    QMenuBar* bar = form3->menuBar();
    // With a drop-down open, hovering over another entry is enough to open it, here skipping N3.
    QTest::mouseMove(
        form3->windowHandle(),
        bar->mapTo(form3.get(), bar->actionGeometry(Find<QAction>(QStringLiteral("N4"))).center()));
    QTRY_VERIFY(Find<QMenu>(QStringLiteral("N4"))->isVisible());
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Деление"));
    // Leaves no drop-down open when cleanup destroys the window.
    QTest::keyClick(Find<QMenu>(QStringLiteral("N4")), Qt::Key_Escape);
}

// "2 уровень" under "Вычитание": the operation at the opening, then the level by its digit; the
// run that starts reads the level-2 section of the subtraction file.
void TWorkWindowMenuTest::DigitChoosesLevel() {
    // The literals are split after \xB9 because a hex escape takes in every hex digit that
    // follows, so \xB91 would be read as one number. Level 1 holds 9-1= and level 2 holds 5-2=, so
    // the caption below tells which section was read.
    folder->Write("ris/vuch.plv", "\xB9"
                                  "1\r\n9-1=\r\n\r\n\xB9"
                                  "2\r\n5-2=\r\n");
    folder->WritePicture("ris/1.jpg", Rgb(kRed));
    QMenu* menu = OpenMenu(2);
    // The & in the stored caption makes 2 the key of that item.
    QTest::keyClick(menu, Qt::Key_2);
    QTRY_VERIFY(!menu->isVisible());
    QTRY_VERIFY(Find<QAction>(QStringLiteral("N5"))->isEnabled());
    QCOMPARE(Find<QAction>(QStringLiteral("N22"))->text(), QStringLiteral("&2 уровень"));
    ChooseFromBar(QStringLiteral("N5"));
    QTRY_COMPARE(Panel(5)->Caption(), QStringLiteral("5-2="));
    QCOMPARE(Panel(2)->Caption(), QStringLiteral("-"));
    // N5 was checked before the click and must still be: choosing it may not toggle the mark.
    QVERIFY(Find<QAction>(QStringLiteral("N5"))->isChecked());
}

QTEST_MAIN(TWorkWindowMenuTest)
#include "WorkWindowMenuTest.moc"
