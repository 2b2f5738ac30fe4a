/*
 * Tries the ways out of the work window and checks which of them ask first. The question is a
 * modal box that holds up its caller, so a TBoxAnswerer is set up beforehand to answer it, and its
 * Seen tells whether a box came at all. RunMainLoop runs the action inside the application's loop
 * and gives back the exit code: 0 when the program ended itself, 1 when the test had to end the
 * loop. The About item is checked here too, by the title window it shows.
 */
#include "CaptionPanel.h"
#include "WorkWindowFixture.h"
#include "tests/qtshared/BoxAnswerer.h"
#include "tests/qtshared/Probes.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// The exit question, logging off, the Exit item and the About item.
class TWorkWindowExitTest : public TWorkWindowFixture {
    Q_OBJECT

private slots:
    void init() { Open(); }
    void cleanup() { Close(); }

    void ExitQuestionKeepsEverything_data();
    void ExitQuestionKeepsEverything();
    void ExitQuestionYesEnds();
    void LogoffAsksTheExitQuestion();
    void ExitItemEnds();
    void AboutShowsTitleWindow();
};

// Three ways to decline, which must all leave the window and the run as they were.
void TWorkWindowExitTest::ExitQuestionKeepsEverything_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("No") << "No";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("closing the box") << "close";
}

void TWorkWindowExitTest::ExitQuestionKeepsEverything() {
    QFETCH(QString, answer);
    folder->Write("ris/slog.plv", kAdditions);
    folder->WritePicture("ris/1.jpg", Rgb(kRed));
    StartAddition();

    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool yesIsDefault = false, noIsEscape = false;
    Qt::WindowModality modality = Qt::NonModal;
    // The box is gone once it is answered, so its properties are copied into locals here and
    // compared after the loop has ended.
    TBoxAnswerer answerer([&](QMessageBox& box) {
        modality = box.windowModality();
        caption = box.windowTitle();
        text = box.text();
        icon = box.icon();
        for (QAbstractButton* button : box.buttons()) {
            buttons << button->text();
        }
        yesIsDefault = box.defaultButton() && box.defaultButton()->text() == "&Yes";
        noIsEscape = box.escapeButton() && box.escapeButton()->text() == "&No";
        if (answer == "No") {
            // N alone presses No through its mnemonic, while Return would press the default
            // button, Yes.
            QTest::keyClick(&box, Qt::Key_N);
        } else if (answer == "Escape") {
            QTest::keyClick(&box, Qt::Key_Escape);
        } else {
            // QMessageBox treats being closed as a press of its escape button.
            box.close();
        }
    });
    int ended = RunMainLoop([&] {
        form3->close();
        // A declined close leaves the loop running, so the test ends it with its own code.
        QCoreApplication::exit(1);
    });
    QVERIFY(answerer.Seen());
    QCOMPARE(ended, 1);
    QCOMPARE(caption, QStringLiteral("Confirm"));
    QCOMPARE(text, QStringLiteral("Желаешь выйти из программы?"));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(modality, Qt::ApplicationModal);
    // Sorted so that the order in which the box lists its buttons does not matter.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&No", "&Yes"}));
    QVERIFY(yesIsDefault);
    QVERIFY(noIsEscape);

    QVERIFY(form3->isVisible());
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("2+1="));
    QVERIFY(Find<QPushButton>(QStringLiteral("BitBtn1"))->isEnabled());
    // The answer is the number of taps, whichever tiles they fall on: three taps answer 2+1=, and
    // the count of right answers becomes 1.
    ClickTile(25);
    ClickTile(26);
    ClickTile(27);
    form3->BitBtn1Click();
    QCOMPARE(Panel(7)->Caption(), QStringLiteral("Верно 1"));
}

void TWorkWindowExitTest::ExitQuestionYesEnds() {
    TBoxAnswerer answerer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    // Nothing here calls exit, so the loop returns only because Yes ends the program.
    QCOMPARE(RunMainLoop([&] { form3->close(); }), 0);
    QVERIFY(answerer.Seen());
}

// Logging off asks as closing does: No refuses the session's end and keeps the window, Yes
// agrees and ends the program; a window not yet shown asks nothing and agrees.
void TWorkWindowExitTest::LogoffAsksTheExitQuestion() {
    {
        TBoxAnswerer answerer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_N); });
        // Starts as the opposite of the expected answer, so a call that never came would fail the
        // check below.
        bool agreed = true;
        QCOMPARE(RunMainLoop([&] {
                     agreed = form3->QueryEndSession();
                     QCoreApplication::exit(1);
                 }),
                 1);
        QVERIFY(answerer.Seen());
        QVERIFY(!agreed);
        QVERIFY(form3->isVisible());
    }
    {
        TBoxAnswerer answerer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
        bool agreed = false;
        QCOMPARE(RunMainLoop([&] { agreed = form3->QueryEndSession(); }), 0);
        QVERIFY(answerer.Seen());
        QVERIFY(agreed);
    }
    {
        TForm3 unshown(*form1);
        // No box is expected; should one come, it is dismissed so that the test fails instead of
        // hanging.
        TBoxAnswerer answerer([](QMessageBox& box) { box.reject(); });
        QVERIFY(unshown.QueryEndSession());
        QVERIFY(!answerer.Seen());
    }
}

// Exit ends the program at once, even in the middle of a run, without the question.
void TWorkWindowExitTest::ExitItemEnds() {
    folder->Write("ris/slog.plv", kAdditions);
    // Starts a run first, since the item must not ask even when there is progress to lose.
    StartAddition();
    TBoxAnswerer answerer([](QMessageBox& box) { box.reject(); });
    QCOMPARE(RunMainLoop([&] { ChooseFromBar(QStringLiteral("N7")); }), 0);
    QVERIFY(!answerer.Seen());
}

void TWorkWindowExitTest::AboutShowsTitleWindow() {
    QVERIFY(!form1->isVisible());
    ChooseFromBar(QStringLiteral("N6"));
    QTRY_VERIFY(form1->isVisible());
    QVERIFY(form3->isVisible());
    // The second choice finds the title window already open and must leave it where it is.
    const QPoint place = form1->pos();
    ChooseFromBar(QStringLiteral("N6"));
    QVERIFY(form1->isVisible());
    QCOMPARE(form1->pos(), place);
}

QTEST_MAIN(TWorkWindowExitTest)
#include "WorkWindowExitTest.moc"
