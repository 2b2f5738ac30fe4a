/*
 * Drives the title window through its life: its design, the count that leads to the work window,
 * its return through About, closing, and the work that waits for its first drawing. Each test gets
 * a new pair of windows from init, with the work window handed to the title window. Most tests
 * stop the timer before showing the title window and then call its handler themselves, so the
 * count moves only when they say so. Showing comes before ticking, because activation sets the
 * count back to 0.
 */
#include "AfterFirstPaint.h"
#include "FontLoader.h"
#include "PictureCell.h"
#include "Unit1.h"
#include "Unit3.h"
#include "tests/qtshared/BoxAnswerer.h"
#include "tests/qtshared/Probes.h"

#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Runs `seen` whenever the widget receives an event of the kind.
class TEventWatch : public QObject {
public:
    // The filter is called before the widget handles the event, so a watch on Paint records how
    // things stood just before that drawing.
    TEventWatch(QWidget& widget, QEvent::Type kind, std::function<void()> seen)
        : kind(kind), seen(std::move(seen)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == kind) {
            seen();
        }
        // False passes the event on, so watching does not change what the widget does.
        return false;
    }

private:
    QEvent::Type kind;
    std::function<void()> seen;
};

} // namespace

class TTitleWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void Labels_data();
    void Labels();
    void WindowDesign();
    void TheFirstDrawingShowsTheWholeWindow();
    void Timeline();
    void ActivationRestartsTheCount();
    void About();
    void ClosingEndsTheProgram_data();
    void ClosingEndsTheProgram();
    void FontsLoadOnceTheTitleWindowIsDrawn();
    void AWorkWindowBuiltAfterTheTitleWindowIsDrawnLoadsItsFonts();
    void ATaskAfterTheFirstPaintRunsOnceUnlessItsOwnerIsGone();

private:
    // Calls the timer's handler directly, so tests need not wait: at the timer's interval of 300
    // ms, 11 ticks would take 3.3 seconds.
    void Tick(int times) {
        for (int i = 0; i < times; ++i) {
            form1->Timer1Timer();
        }
    }
    QProgressBar* Bar() const {
        return form1->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    }
    QTimer* Timer() const { return form1->findChild<QTimer*>(QStringLiteral("Timer1")); }
    // Waits for activation and not just for exposure, because activation resets SplashProgress. A
    // tick made before it would be lost.
    void ShowTitleWindow() {
        form1->show();
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
    }

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm3> form3;
};

void TTitleWindowTest::init() {
    form1 = std::make_unique<TForm1>();
    // The work window is built on a reference to the title window, so the title window has to
    // exist first.
    form3 = std::make_unique<TForm3>(*form1);
    form1->SetWorkWindow(form3.get());
}

// The reverse of init: the work window goes first, while the title window it was given still
// exists.
void TTitleWindowTest::cleanup() {
    form3.reset();
    form1.reset();
}

void TTitleWindowTest::Labels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole"); // else the fixed start, followed by a text of our own
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("maker") << "Label1" << 8 << "" << false << 11 << false << QColor(128, 128, 128);
    QTest::newRow("town") << "Label2" << 24 << "" << false << 11 << false << QColor(128, 128, 128);
    QTest::newRow("title") << "Label5" << 48 << "\"Тиквара\"" << true << 13 << true
                           << QColor(128, 0, 128);
    QTest::newRow("for whom") << "Label6" << 63 << "для дошкольников и школьников" << true << 11
                              << false << QColor(128, 0, 128);
    QTest::newRow("web address") << "Label7" << 98 << "Наш сайт: " << false << 11 << false
                                 << QColor(255, 255, 255);
    QTest::newRow("author") << "Label3" << 114 << "Автор: " << false << 11 << false
                            << QColor(192, 192, 192);
    QTest::newRow("supervisor") << "Label4" << 130 << "Руководитель: " << false << 11 << false
                                << QColor(192, 192, 192);
}

void TTitleWindowTest::Labels() {
    QFETCH(QString, name);
    QFETCH(int, top);
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    Timer()->stop();
    ShowTitleWindow();
    auto* label = form1->findChild<QLabel*>(name);
    QVERIFY(label);
    QVERIFY(label->isVisible());
    if (whole) {
        QCOMPARE(label->text(), text);
    } else {
        QVERIFY(label->text().startsWith(text));
        // At least three characters must follow the fixed start: "Автор: " has 7, so that label
        // needs 10 or more.
        QVERIFY(label->text().size() > text.size() + 2);
    }
    QCOMPARE(label->y(), top);
    // The label is exactly as large as its text needs, so its geometry below tells where the text
    // itself stands.
    QCOMPARE(label->size(), label->sizeHint());
    // The window is 246 wide, so its middle is 123. QRect::center rounds down: a label 100 wide at
    // x = 73 ends at 172 and has its centre at 122, and adding 1 gives 123. One pixel either way
    // is allowed for rounding.
    QVERIFY2(std::abs(label->geometry().center().x() + 1 - 123) <= 1,
             qPrintable(QString::number(label->geometry().center().x())));
    QCOMPARE(label->font().pixelSize(), pixels);
    QCOMPARE(label->font().bold(), bold);
    // QFontInfo gives the family really used for drawing, whereas the label's font would only
    // repeat the one asked for.
    QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QVERIFY(!label->autoFillBackground());
}

// The first half checks the window as constructed, before it is shown: the timer already runs, and
// the count and the bar stand at 0.
void TTitleWindowTest::WindowDesign() {
    QCOMPARE(form1->windowTitle(), QStringLiteral("Pilvono v2.0"));
    QCOMPARE(form1->size(), QSize(246, 159));
    QVERIFY(!form1->windowIcon().isNull());
    QVERIFY(!form1->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(Bar()->geometry(), QRect(48, 79, 150, 14));
    QCOMPARE(Bar()->minimum(), 0);
    QCOMPARE(Bar()->maximum(), 100);
    QCOMPARE(Bar()->value(), 0);
    QVERIFY(!Bar()->isTextVisible());
    QVERIFY(Timer()->isActive());
    QCOMPARE(Timer()->interval(), 300);
    QVERIFY(!Timer()->isSingleShot());
    QCOMPARE(form1->SplashProgress, 0);

    Timer()->stop();
    ShowTitleWindow();
    const QRect screen = form1->screen()->geometry();
    const QRect frame = form1->frameGeometry();
    // It is the frame, title bar included, that is centred on the screen, and not the client area.
    QCOMPARE(frame.topLeft(),
             QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));
    auto* picture = form1->findChild<TPictureCell*>(QStringLiteral("Image1"));
    QCOMPARE(picture->Placement(), TPictureCell::TPlacement::Stretched);
    QCOMPARE(picture->geometry(), QRect(0, 0, 246, 159));
    form1->resize(400, 300);
    // The picture follows the window's size, while the bar keeps its place and size.
    QTRY_COMPARE(picture->geometry(), QRect(0, 0, 400, 300));
    QCOMPARE(Bar()->geometry(), QRect(48, 79, 150, 14));
}

// The labels are written and measured, and the window's parts shown, only once the window has
// been asked for; by its first drawing all of it is there as it stays.
void TTitleWindowTest::TheFirstDrawingShowsTheWholeWindow() {
    Timer()->stop();
    auto* picture = form1->findChild<TPictureCell*>(QStringLiteral("Image1"));
    const QList<QWidget*> parts = form1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(parts.size(), 9); // the picture, seven labels and the bar
    bool drawn = false;
    QStringList notReady; // at the window's first drawing, of itself or of any part
    auto look = [&] {
        // Only the first paint counts, whichever widget gets it. Later ones return here, so a part
        // that became ready too late cannot pass.
        if (std::exchange(drawn, true)) {
            return;
        }
        for (const QWidget* part : parts) {
            const auto* label = qobject_cast<const QLabel*>(part);
            // A label is ready when it is visible, has its text and has been sized to it. The
            // names of the others are collected, so a failure tells which parts were late.
            if (!part->isVisible() ||
                (label && (label->text().isEmpty() || label->size() != label->sizeHint()))) {
                notReady << part->objectName();
            }
        }
        if (picture->geometry() != form1->rect()) {
            notReady << picture->objectName();
        }
    };
    // The window and every part are watched, so the check does not depend on which of them is
    // painted first.
    std::vector<std::unique_ptr<TEventWatch>> watches;
    watches.push_back(std::make_unique<TEventWatch>(*form1, QEvent::Paint, look));
    for (QWidget* part : parts) {
        watches.push_back(std::make_unique<TEventWatch>(*part, QEvent::Paint, look));
    }
    ShowTitleWindow();
    QTRY_VERIFY(drawn);
    QCOMPARE(notReady, QStringList());
}

// Each tick adds 10. At tick 10 the count is 100 and the bar full, but the title window still
// stands; the windows change over at tick 11, with the count at 110.
void TTitleWindowTest::Timeline() {
    Timer()->stop();
    ShowTitleWindow();
    for (int tick = 1; tick <= 10; ++tick) {
        Tick(1);
        QCOMPARE(form1->SplashProgress, 10 * tick);
        QCOMPARE(Bar()->value(), 10 * tick);
        QVERIFY(form1->isVisible());
        QVERIFY(!form3->isVisible());
    }
    // Started again just before the last tick, so that finding it inactive afterwards proves that
    // the tick stopped it.
    Timer()->start();
    Tick(1);
    QCOMPARE(form1->SplashProgress, 110);
    QVERIFY(!Timer()->isActive());
    QVERIFY(!form1->isVisible());
    QVERIFY(form3->isVisible());
    // The count has gone past the bar's range, and the bar stays at its maximum.
    QCOMPARE(Bar()->value(), 100);
}

// The work window comes 11 ticks after the latest activation of the title window.
void TTitleWindowTest::ActivationRestartsTheCount() {
    Timer()->stop();
    // A value other than 0, so that the reset on the first activation can be seen.
    form1->SplashProgress = 40;
    ShowTitleWindow();
    QCOMPARE(form1->SplashProgress, 0);
    Tick(5);
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Losing the activation leaves the count alone; only getting it back resets the count. The bar
    // is not reset with it and shows the old 50 until the next tick.
    QCOMPARE(form1->SplashProgress, 50);
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1.get()));
    QCOMPARE(form1->SplashProgress, 0);
    QCOMPARE(Bar()->value(), 50);
    // Without the reset, the sixth of these ticks would have taken the count from 50 to 110 and
    // hidden the window.
    Tick(10);
    QVERIFY(form1->isVisible());
    Tick(1);
    QVERIFY(!form1->isVisible());
    QVERIFY(form3->isVisible());
}

void TTitleWindowTest::About() {
    Timer()->stop();
    ShowTitleWindow();
    // A place away from the centre, so that a window centred again on its return would be noticed.
    form1->move(30, 40);
    auto* picture = form1->findChild<TPictureCell*>(QStringLiteral("Image1"));
    const QImage pictureShown = picture->grab().toImage();
    Tick(11);
    QVERIFY(QTest::qWaitForWindowActive(form3.get()));

    form3->N6Click();
    QVERIFY(QTest::qWaitForWindowActive(form1.get()));
    QCOMPARE(form1->pos(), QPoint(30, 40));
    // Let go of while the window was hidden, the stretched picture comes back the same.
    QCOMPARE(picture->grab().toImage(), pictureShown);
    // Back through About, the window starts no new countdown: the timer stays stopped and the bar
    // full, although the activation has set the count to 0.
    QCOMPARE(form1->SplashProgress, 0);
    QCOMPARE(Bar()->value(), 100);
    QVERIFY(!Timer()->isActive());

    // A second About while the title window stands behind the work window changes nothing.
    form3->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form3.get()));
    // 70 serves as a marker: if the title window were activated again, the count would fall to 0.
    form1->SplashProgress = 70;
    form3->N6Click();
    // Gives a change of activation time to arrive before the test finds that there was none.
    QTest::qWait(50);
    QVERIFY(form3->isActiveWindow());
    QCOMPARE(form1->SplashProgress, 70);
    QVERIFY(form1->isVisible());
}

// 3 ticks leave the program in its start-up, with the work window hidden; 11 ticks bring the work
// window up.
void TTitleWindowTest::ClosingEndsTheProgram_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("about");
    QTest::addColumn<bool>("exitItem");
    QTest::newRow("close during start-up") << 3 << false << false;
    QTest::newRow("close after About") << 11 << true << false;
    QTest::newRow("the Exit item") << 11 << false << true;
}

// Closing the main window ends the event loop with code 0, without the exit question, and
// during start-up the work window never shows.
void TTitleWindowTest::ClosingEndsTheProgram() {
    QFETCH(int, ticks);
    QFETCH(bool, about);
    QFETCH(bool, exitItem);
    Timer()->stop();
    ShowTitleWindow();
    Tick(ticks);
    if (about) {
        form3->N6Click();
    }
    // Rejects a box if one opens, so an unexpected question would fail the check on Seen below and
    // not hold up the test.
    TBoxAnswerer answerer([](QMessageBox& box) { box.reject(); });
    const int code = RunMainLoop([&] {
        if (exitItem) {
            form3->N7Click();
        } else {
            form1->close();
        }
    });
    QCOMPARE(code, 0);
    QVERIFY(!answerer.Seen());
    QVERIFY(!form1->isVisible());
    // Only the rows with 11 ticks ever showed the work window. Closing during start-up must not
    // bring it up.
    QCOMPARE(form3->isVisible(), ticks == 11);
}

// The work window's fonts load while the title window stands idle, and only once it has been
// drawn, so that its first showing waits for nothing.
void TTitleWindowTest::FontsLoadOnceTheTitleWindowIsDrawn() {
    auto* loader = dynamic_cast<TFontLoader*>(form3->findChild<QObject*>("FontLoader"));
    QVERIFY(loader);
    // Lets pending events run while the title window is still hidden. A loader that waited only
    // for an idle event loop would load here.
    QCoreApplication::processEvents();
    QVERIFY(!loader->Loaded());
    QList<bool> loadedAtPaint;
    // The picture's paints record whether the fonts were loaded at that moment. The first must say
    // no, while later paints may come after the loading.
    TEventWatch painted(*form1->findChild<QWidget*>(QStringLiteral("Image1")), QEvent::Paint,
                        [&] { loadedAtPaint << loader->Loaded(); });
    ShowTitleWindow();
    QTRY_VERIFY(loader->Loaded());
    QVERIFY(!loadedAtPaint.isEmpty());
    QVERIFY(!loadedAtPaint.first());
    QVERIFY(!form3->isVisible());
}

// The program builds the work window once the title window is on the screen.
void TTitleWindowTest::AWorkWindowBuiltAfterTheTitleWindowIsDrawnLoadsItsFonts() {
    form3.reset();
    ShowTitleWindow();
    // Handles events left over from showing the title window, so the work window is built after
    // them and its loader cannot count on seeing that first drawing.
    QCoreApplication::processEvents();
    form3 = std::make_unique<TForm3>(*form1);
    auto* loader = dynamic_cast<TFontLoader*>(form3->findChild<QObject*>("FontLoader"));
    QVERIFY(loader);
    QTRY_VERIFY(loader->Loaded());
    QVERIFY(!form3->isVisible());
}

void TTitleWindowTest::ATaskAfterTheFirstPaintRunsOnceUnlessItsOwnerIsGone() {
    int runs = 0;
    QList<int> runsAtPaint;
    TEventWatch painted(*form1->findChild<QWidget*>(QStringLiteral("Image1")), QEvent::Paint,
                        [&] { runsAtPaint << runs; });
    // The second argument is the task's owner. This one belongs to the title window and should run
    // once; the next belongs to an object destroyed before the window is shown.
    new TAfterFirstPaint(*form1, *form1, [&] { ++runs; });
    auto cancelled = std::make_unique<QObject>();
    // Adds 100 and not 1, so a cancelled task that ran all the same would show in the total as
    // 101.
    new TAfterFirstPaint(*form1, *cancelled, [&] { runs += 100; });
    cancelled.reset();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);
    ShowTitleWindow();
    QTRY_COMPARE(runs, 1);
    QVERIFY(!runsAtPaint.isEmpty());
    // The task had not yet run when the picture was first painted, so it holds up no part of that
    // drawing.
    QCOMPARE(runsAtPaint.first(), 0);
    // Showing the window a second time must not run the task again. The wait leaves time for a
    // late second run to appear.
    form1->hide();
    ShowTitleWindow();
    QTest::qWait(50);
    QCOMPARE(runs, 1);
}

QTEST_MAIN(TTitleWindowTest)
#include "TitleWindowTest.moc"
