/*
 * Drives the windows through QAccessible, as a screen reader or a script does, and compares what
 * it reports with what a child should hear. Interface finds a control by its object name, and the
 * tests then read its role, name, text and actions. An action asked for through doAction must take
 * effect from the event loop and not inside the call, so those checks come in pairs: nothing has
 * changed on return, then a QTRY macro runs the loop until it has.
 */
#include "CaptionPanel.h"
#include "NamedAccessible.h"
#include "Tile.h"
#include "Unit1.h"
#include "Unit3.h"
#include "quiz/Quiz.h"
#include "tests/support/TempFolder.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

// A control without an action interface gives an empty list, on which contains is simply false;
// first and last need at least one action.
QStringList Actions(QAccessibleInterface* accessible) {
    QAccessibleActionInterface* actions = accessible->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

// What a script finds a control by: its name action's description.
QString ScriptName(QAccessibleInterface* accessible) {
    // An empty string, where there is no action interface, fails the comparison with the control's
    // name instead of stopping the run.
    QAccessibleActionInterface* actions = accessible->actionInterface();
    return actions ? actions->localizedActionDescription(NameAction()) : QString();
}

} // namespace

// Qt Test calls init and cleanup round every test function and every row of a table, so a caption
// set in one never reaches the next.
class TAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The work window is built on a reference to the title window, so the title window comes
        // first here and goes last in cleanup.
        titleWindow = std::make_unique<TForm1>();
        workWindow = std::make_unique<TForm3>(*titleWindow);
    }
    void cleanup() {
        workWindow.reset();
        titleWindow.reset();
    }

    void ControlsAreNamedForTheChild_data();
    void ControlsAreNamedForTheChild();
    void PanelsReadTheirWholeCaption();
    void TilesArePressedFromTheEventLoop();
    void MenuItemsActFromTheEventLoop();

private:
    // A drop-down's item before the drop-down, which has the same name.
    QAccessibleInterface* Interface(const QString& name) const {
        QObject* object = workWindow->findChild<QAction*>(name);
        if (!object) {
            object = workWindow->findChild<QWidget*>(name);
        }
        // Null when neither search finds the name, which the table's test reports as a failed
        // check. The interface belongs to Qt's own cache, so callers never delete it.
        return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    }

    std::unique_ptr<TForm1> titleWindow;
    std::unique_ptr<TForm3> workWindow;
};

void TAccessibleTest::ControlsAreNamedForTheChild_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // Held as int because the role column is int, and Qt Test wants a value of exactly the
    // column's type; the menu rows cast for the same reason.
    const int label = QAccessible::StaticText;
    const int button = QAccessible::Button;
    const int picture = QAccessible::Client;
    QTest::newRow("mark, empty") << "Panel1" << label << "";
    QTest::newRow("equals, never written") << "Panel3" << label << "=";
    QTest::newRow("right count, trailing blank kept") << "Panel7" << label << "Верно ";
    QTest::newRow("first board's first") << "Image1" << picture << "первое число, картинка 1";
    QTest::newRow("first board's last") << "Image12" << picture << "первое число, картинка 12";
    // Numbering starts again on the second board: Image13 is 13 - 12 = 1 and Image24 is 24 - 12 =
    // 12.
    QTest::newRow("second board's first") << "Image13" << picture << "второе число, картинка 1";
    QTest::newRow("second board's last") << "Image24" << picture << "второе число, картинка 12";
    QTest::newRow("first tile") << "Image25" << button << "плитка 1";
    // A tile's number follows its place, four to a row, and not its object name: the fifth row's
    // third is 4 * 4 + 3 = 19, though it is Image37.
    QTest::newRow("second row's first tile") << "Image32" << button << "плитка 5";
    QTest::newRow("fifth row's third tile") << "Image37" << button << "плитка 19";
    QTest::newRow("last tile") << "Image48" << button << "плитка 24";
    QTest::newRow("Ok") << "BitBtn1" << button << "Ok";
    QTest::newRow("operation") << "N2" << int(QAccessible::MenuItem) << "Вычитание";
    QTest::newRow("level, without its marker")
        << "N32" << int(QAccessible::MenuItem) << "3 уровень";
    QTest::newRow("Start") << "N5" << int(QAccessible::MenuItem) << "Старт";
}

// Read by a name a child understands and described by nothing a screen reader would read out;
// found by its object name through the name action, which does nothing.
void TAccessibleTest::ControlsAreNamedForTheChild() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QAccessibleInterface* accessible = Interface(control);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), QString());
    QCOMPARE(ScriptName(accessible), control);
    // The name action stands last, which leaves first place to the action a control really
    // performs.
    QCOMPARE(Actions(accessible).last(), NameAction());
    accessible->actionInterface()->doAction(NameAction());
    // Actions run from the event loop, so an unwanted effect of the name action could show only
    // after this.
    QCoreApplication::processEvents();
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

// The caption as the quiz set it, never cut for showing, by name and by text; a NUL, which
// assistive technology's bus cannot carry, as "\0".
void TAccessibleTest::PanelsReadTheirWholeCaption() {
    // Taken before the caption changes: the same interface has to report each new caption, not the
    // one it was created with.
    QAccessibleInterface* accessible = Interface("Panel5");
    const std::string expression = "-2147483648:" + std::string(500, '7') + "=";
    workWindow->SetPanelText(TPanel::Panel5, expression);
    auto* panel = workWindow->findChild<TCaptionPanel*>(QStringLiteral("Panel5"));
    // The caption has 12 + 500 + 1 = 513 characters; with fewer than 100 shown, the full name
    // below cannot have come from the shown text.
    QVERIFY(panel->ShownText().size() < 100);
    QCOMPARE(accessible->text(QAccessible::Name), QString::fromStdString(expression));
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    // The expression is plain ASCII, so its bytes and its characters are equal in number.
    QCOMPARE(text->characterCount(), int(expression.size()));
    // An end of -1 reads to the end of the text; otherwise the end is exclusive, so 0 to 3 gives
    // the characters at 0, 1 and 2.
    QCOMPARE(text->text(0, -1), QString::fromStdString(expression));
    QCOMPARE(text->text(0, 3), QStringLiteral("-21"));

    // The length is given because a string built from a bare literal would stop at the NUL: 1,
    // NUL, 2, +, 1 and = make 6. The literal is split because \02 would be read as one octal
    // escape.
    workWindow->SetPanelText(TPanel::Panel5, std::string("1\0"
                                                         "2+1=",
                                                         6));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("1\\02+1="));
    // Panel7 starts with a caption of its own, so an empty name here shows that clearing it is
    // followed too.
    workWindow->SetPanelText(TPanel::Panel7, "");
    QCOMPARE(Interface("Panel7")->text(QAccessible::Name), QString());
}

void TAccessibleTest::TilesArePressedFromTheEventLoop() {
    // A board's picture is not a button and must not offer a press.
    QVERIFY(!Actions(Interface("Image12")).contains(QAccessibleActionInterface::pressAction()));

    QWidget parent;
    auto* tile = new TTile(&parent);
    int clicks = 0;
    tile->OnClick([&] { ++clicks; });
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tile);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(Actions(accessible).first(), QAccessibleActionInterface::pressAction());

    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Neither press has run yet, and the two are not merged into one: the loop delivers both, for
    // a count of 2.
    QCOMPARE(clicks, 0);
    QTRY_COMPARE(clicks, 2);
}

// Start may open an error box, whose loop would hold the caller: the call returns first, and
// the item runs from the event loop, as after a click.
void TAccessibleTest::MenuItemsActFromTheEventLoop() {
    TTempFolder folder;
    // The literal is split so that the digit 1 is not taken into the hexadecimal escape. The
    // second line, 2+1=, is the one that Start must bring up.
    folder.Write("ris/slog.plv", "\xB9"
                                 "1\r\n2+1=\r\n");
    workWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(workWindow.get()));
    QAccessibleInterface* addition = Interface("N1");
    QCOMPARE(Actions(addition).first(), QAccessibleActionInterface::showMenuAction());
    addition->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    auto* menu = workWindow->findChild<QMenu*>(QStringLiteral("N1"));
    QVERIFY(!menu->isVisible());
    QTRY_VERIFY(menu->isVisible());
    // Item and drop-down are two objects named N1, and the tree runs from the item to the
    // drop-down to the level N11.
    QCOMPARE(addition->child(0)->object(), menu);

    QAccessibleInterface* level = Interface("N11");
    QCOMPARE(level->parent()->object(), menu);
    level->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessibleInterface* start = Interface("N5");
    // The level's press is queued as well, so the test waits until Start is enabled before
    // pressing it.
    QTRY_VERIFY(!start->state().disabled);
    menu->hide();

    start->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Still empty on return, which proves that Start did not run inside doAction.
    QCOMPARE(workWindow->Quiz().State().CurrentLine, std::string());
    QTRY_COMPARE(workWindow->Quiz().State().CurrentLine, std::string("2+1="));
}

QTEST_MAIN(TAccessibleTest)
#include "AccessibleTest.moc"
