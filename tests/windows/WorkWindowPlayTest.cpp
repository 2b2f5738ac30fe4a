/*
 * Plays the quiz window the way a child would, by menu choices, tile taps and Ok presses, and
 * checks the captions, cell colours and error boxes that follow. Each test first writes its own
 * task files and pictures into the fixture's folder, then starts a run that reads them. Pictures
 * of one plain colour let a cell's state be told from its colour. The steps within a test build on
 * each other: the counts, the current question and the painted cells carry over from one press to
 * the next.
 */
#include "CaptionPanel.h"
#include "WorkWindowFixture.h"
#include "tests/qtshared/ErrorLog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

// Panel 6 shows one of these after a right answer, and one of the list below after a wrong one.
// Which one is not fixed, so the test only checks that the caption is in the list.
const QStringList kPraise = {"Умничка!",     "Неплохо!", "Здорово!", "Отлично!",
                             "Так держать!", "Молодец!", "Супер!",   "Классно!"};
const QStringList kConsolation = {"Плохо",    "Не повезло", "Не угадал", "Бывает",
                                  "Не горюй", "Неверно",    "Ух-Ух",     "Я опечален"};

} // namespace

// Runs played through the window's controls, and the errors they meet.
class TWorkWindowPlayTest : public TWorkWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function. A failed QCOMPARE or QVERIFY
    // returns from the test at once, so the window is closed in cleanup and not at a test's end.
    void init() { Open(); }
    void cleanup() { Close(); }

    void ScriptedRun();
    void OkButtonPresses();
    void Errors();
};

// One whole run of two questions, 2+1= answered right and 1+1= wrong, played by clicks.
void TWorkWindowPlayTest::ScriptedRun() {
    TErrorLog errors;
    folder->Write("ris/slog.plv", kAdditions);
    folder->WritePicture("ris/1.jpg", Rgb(kRed));
    folder->WritePicture("ris/icon.jpg", Rgb(kGreen));
    auto* ok = Find<QPushButton>(QStringLiteral("BitBtn1"));
    // Read before anything is painted: later checks compare untouched cells with this colour.
    const QColor square = SquareColour();

    // No operation is chosen yet, so N5 starts nothing: the caption has no count after it, and a
    // tap leaves tile 25 as it was.
    ChooseFromBar(QStringLiteral("N5"));
    QCOMPARE(Panel(7)->Caption(), QStringLiteral("Верно "));
    ClickTile(25);
    QVERIFY(Near(CellColour(25), square, kJpegTolerance));

    QTest::keyClick(OpenMenu(1), Qt::Key_1);
    // Polls until the menu choice has taken effect, since N5 can start a run only once it is
    // enabled.
    QTRY_VERIFY(Find<QAction>(QStringLiteral("N5"))->isEnabled());
    ChooseFromBar(QStringLiteral("N5"));
    QTRY_COMPARE(Panel(5)->Caption(), QStringLiteral("2+1="));
    QCOMPARE(Panel(2)->Caption(), QStringLiteral("+"));
    QCOMPARE(Panel(7)->Caption(), QStringLiteral("Верно 0"));
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 0"));
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Сложение"));
    QVERIFY(ok->isEnabled());
    // For 2+1= the first operand fills cells 1 and 2, and the second starts at cell 13, so cells 3
    // and 14 keep the square.
    QVERIFY(Near(CellColour(1), kRed, kJpegTolerance));
    QVERIFY(Near(CellColour(2), kRed, kJpegTolerance));
    QVERIFY(Near(CellColour(3), square, kJpegTolerance));
    QVERIFY(Near(CellColour(13), kRed, kJpegTolerance));
    QVERIFY(Near(CellColour(14), square, kJpegTolerance));

    // Operand cells, frames and panels take no taps.
    QTest::mouseClick(form3->windowHandle(), Qt::LeftButton, {},
                      Client()->mapTo(form3.get(), CellRect(1).center()), 600);
    QTest::mouseClick(form3->windowHandle(), Qt::LeftButton, {},
                      Client()->mapTo(form3.get(), QPoint(593, 200)), 600);
    QTest::mouseClick(form3->windowHandle(), Qt::LeftButton, {},
                      Client()->mapTo(form3.get(), QPoint(200, 60)), 600);
    // Three taps answer 3. The number of tiles counts, not their place: 32 does as well as 27. Had
    // a click above counted too, the answer would not be 3 and the Ok below would be wrong.
    for (int cell : {25, 26, 32}) {
        ClickTile(cell);
    }
    QVERIFY(Near(CellColour(25), kRed, kJpegTolerance));
    QVERIFY(Near(CellColour(32), kRed, kJpegTolerance));
    QVERIFY(Near(CellColour(27), square, kJpegTolerance));
    QVERIFY(Near(CellColour(1), kRed, kJpegTolerance));

    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(Panel(7)->Caption(), QStringLiteral("Верно 1"));
    QVERIFY2(kPraise.contains(Panel(6)->Caption()), qPrintable(Panel(6)->Caption()));
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("1+1="));
    // The next question blanks all 24 answer tiles with the green placeholder, including those
    // never tapped.
    for (int cell = 25; cell <= 48; ++cell) {
        QVERIFY2(Near(CellColour(cell), kGreen, kJpegTolerance), qPrintable(QString::number(cell)));
    }
    QVERIFY(Near(CellColour(1), kRed, kJpegTolerance));
    // Each operand of 1+1= needs one cell, so cell 2, red for the question before, is blanked,
    // while cell 3 was never painted and keeps the square.
    QVERIFY(Near(CellColour(2), kGreen, kJpegTolerance));
    QVERIFY(Near(CellColour(3), square, kJpegTolerance));
    QVERIFY(Near(CellColour(13), kRed, kJpegTolerance));

    // One tap answers 1 where 1+1= needs 2, so this press counts as wrong.
    ClickTile(48);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 1"));
    QVERIFY2(kConsolation.contains(Panel(6)->Caption()), qPrintable(Panel(6)->Caption()));
    QVERIFY(!ok->isEnabled());
    // One right answer out of two gives the mark 6. No question follows, so panel 5 keeps the last
    // one.
    QCOMPARE(Panel(1)->Caption(), QStringLiteral("6"));
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("1+1="));

    // After the run, taps change nothing and the disabled Ok ignores clicks.
    ClickTile(25);
    QVERIFY(Near(CellColour(25), kGreen, kJpegTolerance));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 1"));
    QCOMPARE(Panel(3)->Caption(), QStringLiteral("="));
    QCOMPARE(Find<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("Твоя оценка"));
    QVERIFY(errors.entries.isEmpty());
}

// Three questions none of which has the result 0, answered without taps: each press is wrong.
void TWorkWindowPlayTest::OkButtonPresses() {
    // The literal is split after \xB9 because a hex escape takes in every hex digit that follows
    // it, here the 1. Without taps the answer is 0, while the four results are 2, 4, 6 and 8.
    folder->Write("ris/slog.plv", "\xB9"
                                  "1\r\n1+1=\r\n2+2=\r\n3+3=\r\n4+4=\r\n");
    for (const char* picture : {"ris/1.jpg", "ris/2.jpg", "ris/3.jpg"}) {
        folder->WritePicture(picture, Rgb(kRed));
    }
    auto* ok = Find<QPushButton>(QStringLiteral("BitBtn1"));
    StartAddition();
    QVERIFY(ok->isEnabled());

    // Both halves of the double click count as presses: the first answers 1+1=, the second 2+2=,
    // which leaves 3+3= on show. The events go to the window handle, so Qt finds the button by
    // position.
    QTest::mouseDClick(form3->windowHandle(), Qt::LeftButton, {},
                       Client()->mapTo(form3.get(), ok->geometry().center()), 600);
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 2"));
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("3+3="));
    QCOMPARE(QApplication::focusWidget(), ok);

    // Space answers 3+3= and Return answers 4+4=, the last question, after which Ok is disabled.
    QTest::keyClick(ok, Qt::Key_Space);
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 3"));
    QTest::keyClick(ok, Qt::Key_Return);
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 4"));
    QVERIFY(!ok->isEnabled());
    QCOMPARE(Panel(1)->Caption(), QStringLiteral("0"));
}

// Errors of the quiz reach the standard error box with the program's title, and the window
// goes on as the operation left it.
void TWorkWindowPlayTest::Errors() {
    TErrorLog errors;
    folder->Write("ris/slog.plv", "\xB9"
                                  "1\r\n2+1=\r\n");
    folder->Write("ris/delen.plv", "\xB9"
                                   "1\r\n4:0=\r\n");
    // The copied file fails to decode as a JPEG. That gives one error for the whole question, not
    // one per cell, and the question is still shown.
    folder->Copy(TIKVARA_PICTURE_FIXTURES "/text.jpg", "ris/1.jpg");
    StartAddition();
    QCOMPARE(errors.entries.size(), 1);
    QCOMPARE(errors.entries[0].first, QStringLiteral("work_window_play_tests"));
    QCOMPARE(errors.entries[0].second, QStringLiteral("JPEG error #53."));
    QVERIFY(Near(CellColour(1), SquareColour(), kJpegTolerance));
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("2+1="));

    // The path is relative, so the current folder must be the one the fixture writes to. The tap
    // opens the picture again and now meets a missing file instead of a bad one.
    QFile::remove(QStringLiteral("ris/1.jpg"));
    ClickTile(30);
    QCOMPARE(errors.entries.size(), 2);
    QVERIFY(errors.entries[1].second.startsWith(QStringLiteral("Cannot open file \"")));
    QVERIFY(errors.entries[1].second.contains(QStringLiteral("ris/1.jpg\".")));

    folder->WritePicture("ris/1.jpg", Rgb(kRed));
    form3->N1Click(QStringLiteral("Деление"));
    form3->N5Click();
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("4:0="));
    // Starting 4:0= raised no error: the division is met only when Ok is pressed. The failed press
    // leaves the question on show and the button enabled.
    QTest::mouseClick(Find<QPushButton>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    QCOMPARE(errors.entries.size(), 3);
    QCOMPARE(errors.entries[2].second, QStringLiteral("Division by zero."));
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("4:0="));
    QVERIFY(Find<QPushButton>(QStringLiteral("BitBtn1"))->isEnabled());
}

// QTEST_MAIN creates the QApplication that widgets need. The .moc is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TWorkWindowPlayTest)
#include "WorkWindowPlayTest.moc"
