/*
 * Checks what assistive tools read from the windows through Qt's accessibility interfaces. Each
 * test gets a fresh pair of forms from init, finds a widget by its object name and queries the
 * interface for its role, name, description and actions. Panels give their caption as the name and
 * their object name as the description; picture cells give their object name as the name and the
 * loaded file as the description. The last test also builds a tile of its own to check pressing.
 */
#include "CaptionPanel.h"
#include "Tile.h"
#include "Unit1.h"
#include "Unit3.h"
#include "picture/Picture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include <memory>

namespace {

// The macro has to expand to a string literal, since it is joined to the file name by literal
// concatenation.
const std::string kPicture = TIKVARA_PICTURE_FIXTURES "/baseline.jpg";
const std::string kMissing = TIKVARA_PICTURE_FIXTURES "/no-such-picture.jpg";

// Gives null when no child has that name, so a misspelt name fails at the caller's check. Qt owns
// the interface; callers must not delete it.
QAccessibleInterface* Interface(QWidget& window, const QString& name) {
    auto* widget = window.findChild<QWidget*>(name);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// An interface without actions gives an empty list, so "does not contain press" holds for it too.
QStringList Actions(QAccessibleInterface* accessible) {
    QAccessibleActionInterface* actions = accessible->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

} // namespace

class TAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        titleWindow = std::make_unique<TForm1>();
        // The work window is built on a reference to the title window, so the title window has to
        // exist first.
        workWindow = std::make_unique<TForm3>(*titleWindow);
    }
    void cleanup() {
        // The reverse of init: the work window goes while the title window it refers to is still
        // alive.
        workWindow.reset();
        titleWindow.reset();
    }

    void PanelsReadAsLabels_data();
    void PanelsReadAsLabels();
    void NameFollowsCaption();
    void CellsDescribeTheirPictureFile();
    void TilesArePressedFromTheEventLoop();

private:
    std::unique_ptr<TForm1> titleWindow;
    std::unique_ptr<TForm3> workWindow;
};

void TAccessibleTest::PanelsReadAsLabels_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("caption");
    QTest::newRow("mark") << "Panel1"
                          << "";
    QTest::newRow("sign") << "Panel2"
                          << "";
    QTest::newRow("equals, never written") << "Panel3"
                                           << "=";
    QTest::newRow("operation") << "Panel4"
                               << "";
    QTest::newRow("expression") << "Panel5"
                                << "";
    QTest::newRow("feedback") << "Panel6"
                              << "";
    // The blank at the end is part of the expected name; trimming the caption would fail this row.
    QTest::newRow("right count, trailing blank kept") << "Panel7"
                                                      << "Верно ";
    QTest::newRow("wrong count") << "Panel8"
                                 << "Неверно";
}

void TAccessibleTest::PanelsReadAsLabels() {
    QFETCH(QString, panel);
    QFETCH(QString, caption);
    QAccessibleInterface* accessible = Interface(*workWindow, panel);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), caption);
    QCOMPARE(accessible->text(QAccessible::Description), panel);
}

// The event that tells a screen reader of the change needs a live accessibility bridge, which
// the offscreen platform lacks: the AT-SPI run checks it.
void TAccessibleTest::NameFollowsCaption() {
    // The same interface is read after each change, so the name has to come from the current
    // caption, not from a copy taken at the query. The description stays the object name even when
    // the caption is empty.
    QAccessibleInterface* accessible = Interface(*workWindow, "Panel7");
    workWindow->SetPanelText(TPanel::Panel7, "Верно 3");
    QCOMPARE(accessible->text(QAccessible::Name), QString("Верно 3"));
    workWindow->SetPanelText(TPanel::Panel7, "");
    QCOMPARE(accessible->text(QAccessible::Name), QString());
    QCOMPARE(accessible->text(QAccessible::Description), QString("Panel7"));
}

void TAccessibleTest::CellsDescribeTheirPictureFile() {
    // Cells are named Image1 to Image48, counted from one. Before any picture is loaded each has
    // an empty description.
    for (int cell = 1; cell <= 48; ++cell) {
        const QString name = QStringLiteral("Image%1").arg(cell);
        QAccessibleInterface* accessible = Interface(*workWindow, name);
        QVERIFY2(accessible, qPrintable(name));
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->text(QAccessible::Description), QString());
    }

    workWindow->LoadCellPicture(30, kPicture);
    QAccessibleInterface* tile = Interface(*workWindow, "Image30");
    QCOMPARE(tile->text(QAccessible::Description), QString::fromStdString(kPicture));
    // Loading into cell 30 must leave its neighbour's description empty.
    QCOMPARE(Interface(*workWindow, "Image29")->text(QAccessible::Description), QString());

    // A file that cannot be loaded leaves the picture in place, and the description with it.
    QVERIFY_THROWS_EXCEPTION(TPictureError, workWindow->LoadCellPicture(30, kMissing));
    QCOMPARE(tile->text(QAccessible::Description), QString::fromStdString(kPicture));
}

void TAccessibleTest::TilesArePressedFromTheEventLoop() {
    // This cell offers no press action, in contrast to the tile below, which has a click handler.
    QAccessibleInterface* operand = Interface(*workWindow, "Image12");
    QVERIFY(!Actions(operand).contains(QAccessibleActionInterface::pressAction()));

    QWidget parent;
    // The parent deletes the tile when it leaves scope. It is declared before the counter, but no
    // click is delivered after the counter is gone, as both presses are waited for below.
    auto* tile = new TTile(&parent);
    int clicks = 0;
    tile->OnClick([&] { ++clicks; });
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tile);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QVERIFY(Actions(accessible).contains(QAccessibleActionInterface::pressAction()));

    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // doAction only queues the click, so none has arrived yet. QTRY_COMPARE then runs the event
    // loop until both have; two presses must give two clicks, not one merged click.
    QCOMPARE(clicks, 0);
    QTRY_COMPARE(clicks, 2);
}

QTEST_MAIN(TAccessibleTest)
#include "AccessibleTest.moc"
