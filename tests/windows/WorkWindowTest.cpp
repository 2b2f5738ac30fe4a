/*
 * Checks the work window from its layout, colours and stacking through menu, quiz runs and errors
 * to closing, all in one test class. init builds a temporary folder, the title window and the work
 * window anew for each test and data row, and cleanup removes them. The design tests compare
 * controls with tables of numbers; the played tests write task files and pictures, send clicks and
 * keys through OpenMenu, ChooseFromBar and ClickTile, and read back captions and pixels. Files
 * must be in the folder before a run starts, and a TErrorLog or TBoxAnswerer must exist before the
 * step it watches.
 */
#include "BoxAnswerer.h"
#include "BuiltInPictures.h"
#include "CaptionPanel.h"
#include "ErrorLog.h"
#include "FixtureFolder.h"
#include "JpegWriter.h"
#include "PictureCell.h"
#include "Probes.h"
#include "QtImage.h"
#include "Unit1.h"
#include "Unit3.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

// Red and green differ by 190 in their red channel, so a tolerance of 16 cannot take one for the
// other.
const QColor kRed(220, 40, 40);   // the question pictures
const QColor kGreen(30, 110, 40); // the placeholder

// The caption after a right answer may be any of these, and after a wrong one any of the next
// list; the tests therefore ask only whether it is in the list.
const QStringList kPraise = {"Умничка!",     "Неплохо!", "Здорово!", "Отлично!",
                             "Так держать!", "Молодец!", "Супер!",   "Классно!"};
const QStringList kConsolation = {"Плохо",    "Не повезло", "Не угадал", "Бывает",
                                  "Не горюй", "Неверно",    "Ух-Ух",     "Я опечален"};

// The numbers do not follow reading order: the second row runs from 32 down to 29, and 37 sits
// between 43 and 42 in the fifth. Both CellRect and Geometry_data look places up here, so a change
// moves the clicks and the expected layout together.
const int kAnswerBoard[6][4] = {
    {25, 26, 27, 28}, {32, 31, 30, 29}, {33, 34, 35, 36},
    {38, 39, 40, 41}, {44, 43, 37, 42}, {45, 46, 47, 48},
};

// Task files are CP1251: "\xB9" is the level marker "№".
const QByteArray kAdditions = "\xB9"
                              "1\r\n2+1=\r\n1+1=\r\n\r\n"
                              "\xB9"
                              "2\r\n5+3=\r\n\r\n"
                              "\xB9"
                              "3\r\n7+4=\r\n";

// JPEG is lossy, so a solid colour comes back slightly changed; each channel may be off by up to
// 16. 220 against 204 still passes, 220 against 203 does not.
bool Near(const QColor& actual, const QColor& expected) {
    return std::abs(actual.red() - expected.red()) <= 16 &&
           std::abs(actual.green() - expected.green()) <= 16 &&
           std::abs(actual.blue() - expected.blue()) <= 16;
}

// Takes the expected colour from the built-in picture itself, at a point well inside it, so the
// tests hold no copy of the number.
QColor SquareColour() { return ToQImage(SquarePicture().Image()).pixelColor(10, 10); }

// The cell's place on the client area, for cells 1 to 48. Cells up to 24 are computed in two
// blocks of four columns: cell 18 has index 5, so column 1 and row 1, and lies at (360, 152). The
// rest are searched on the answer board: 43 is in row 4 and column 1, at (648, 216). A number
// above 48 gives an empty rectangle.
QRect CellRect(int cell) {
    if (cell <= 24) {
        const int index = (cell - 1) % 12;
        return {(cell <= 12 ? 16 : 312) + 48 * (index % 4), 104 + 48 * (index / 4), 41, 41};
    }
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (kAnswerBoard[r][c] == cell) {
                return {600 + 48 * c, 24 + 48 * r, 41, 41};
            }
        }
    }
    return {};
}

} // namespace

// QTest runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, which supplies its rows. init and cleanup surround every row, so no test sees what
// another left behind.
class TWorkWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void Geometry_data();
    void Geometry();
    void PanelDesign_data();
    void PanelDesign();
    void WindowDesign();
    void OnlyOkTakesFocus();
    void Stacking();
    void StartPictures();
    void SmallPicturesShowTheBackground();
    void Menu_data();
    void Menu();

    void OpeningSelectsOperation();
    void SlidingAlongTheBar();
    void DigitChoosesLevel();
    void ScriptedRun();
    void OkButtonPresses();
    void Errors();

    void ExitQuestionKeepsEverything_data();
    void ExitQuestionKeepsEverything();
    void ExitQuestionYesEnds();
    void LogoffAsksTheExitQuestion();
    void ExitItemEnds();
    void AboutShowsTitleWindow();
    void ResizeStretchesOnlyBackground();
    void CentredAtFirstShowing();

private:
    // Ends the whole test program when no control of that type and name exists, so callers can use
    // the result without a null check. The type matters as well as the name: a drop-down and its
    // entry on the bar are both called N1.
    template <class T> T* Find(const QString& name) const {
        T* found = form3->findChild<T*>(name);
        if (!found) {
            qFatal("no control %s", qPrintable(name));
        }
        return found;
    }
    TCaptionPanel* Panel(int number) const {
        return Find<TCaptionPanel>(QStringLiteral("Panel%1").arg(number));
    }
    QWidget* Client() const { return form3->centralWidget(); }
    // Samples three pixels in from the cell's corner: far enough to miss the cell's edge, and
    // still inside a picture slightly smaller than the cell.
    QColor CellColour(int cell) const {
        return PixelAt(*Client(), CellRect(cell).topLeft() + QPoint(3, 3));
    }
    QMenu* OpenMenu(int operation);
    void ChooseFromBar(const QString& name);
    void ClickTile(int cell);

    // cleanup empties these by hand, because the order of their destruction would otherwise follow
    // from the order of declaration, with the folder going first.
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TFixtureFolder> folder;
};

// The folder comes first, so that both windows live in a fresh working folder. Then come the title
// window, which the work window is built on, and the link back from the first to the second.
void TWorkWindowTest::init() {
    folder = std::make_unique<TFixtureFolder>();
    form1 = std::make_unique<TForm1>();
    // The timeline is the title window's test; here the work window is shown at once.
    form1->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    form3 = std::make_unique<TForm3>(*form1);
    form1->SetWorkWindow(form3.get());
    form3->show();
    // Clicks and pixel readings need a window that is really on the screen, so each test starts
    // only after it has been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(form3.get()));
}

// The reverse of init: the work window was built on the title window and has to go before it, and
// the folder goes when neither window is left to use it.
void TWorkWindowTest::cleanup() {
    form3.reset();
    form1.reset();
    folder.reset();
}

// Opens the drop-down of operation 1 to 4 by clicking its entry on the bar, which selects the
// operation as it would for a user.
QMenu* TWorkWindowTest::OpenMenu(int operation) {
    QMenu* menu = Find<QMenu>(QStringLiteral("N%1").arg(operation));
    QMenuBar* bar = form3->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The drop-down appears some time after the click. If it never does, there is a warning and
    // the closed menu is returned; the caller's own checks then fail.
    if (!QTest::qWaitFor([&] { return menu->isVisible(); })) {
        qWarning("drop-down N%d did not open", operation);
    }
    return menu;
}

// For the items that act at once, N5 to N7. A click on a disabled item does nothing, which
// ScriptedRun relies on in its first step.
void TWorkWindowTest::ChooseFromBar(const QString& name) {
    QMenuBar* bar = form3->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(Find<QAction>(name)).center());
}

// Sends the click to the native window and not to the cell, so Qt picks the control under the
// point. A frame or panel lying over the cell would get the click instead and the test would
// notice.
void TWorkWindowTest::ClickTile(int cell) {
    const QPoint centre = Client()->mapTo(form3.get(), CellRect(cell).center());
    // The 600 ms wait before the click keeps successive taps well apart.
    QTest::mouseClick(form3->windowHandle(), Qt::LeftButton, {}, centre, 600);
}

// Places on the client area at the size the window opens with. The cells' coordinates are written
// out here again and not taken from CellRect, so a slip in that helper, which aims the clicks,
// would show up against the tested layout.
void TWorkWindowTest::Geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("Image49") << "Image49" << QRect(0, 0, 804, 467);
    QTest::newRow("Bevel1") << "Bevel1" << QRect(8, 96, 201, 153);
    QTest::newRow("Bevel2") << "Bevel2" << QRect(304, 96, 201, 153);
    QTest::newRow("Bevel3") << "Bevel3" << QRect(592, 16, 201, 297);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The two blocks share one loop, with numbers 12 apart and places 296 pixels apart.
            // Row 2 and column 3 give Image12 at (160, 200) and Image24 at (456, 200).
            const int first = 1 + 4 * r + c;
            const int second = 13 + 4 * r + c;
            QTest::addRow("Image%d", first)
                << QStringLiteral("Image%1").arg(first) << QRect(16 + 48 * c, 104 + 48 * r, 41, 41);
            QTest::addRow("Image%d", second) << QStringLiteral("Image%1").arg(second)
                                             << QRect(312 + 48 * c, 104 + 48 * r, 41, 41);
        }
    }
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 4; ++c) {
            const int cell = kAnswerBoard[r][c];
            QTest::addRow("Image%d", cell)
                << QStringLiteral("Image%1").arg(cell) << QRect(600 + 48 * c, 24 + 48 * r, 41, 41);
        }
    }
    // A cell's frame is one pixel larger on each side, 43 against 41, and its number is the cell's
    // plus 3, as the first three frames surround the blocks. Image37 at (696, 216) thus has
    // Bevel40 at (695, 215). The samples cover the first and last cells of the numbering and the
    // out-of-order 37.
    QTest::newRow("Bevel4 around Image1") << "Bevel4" << QRect(15, 103, 43, 43);
    QTest::newRow("Bevel15 around Image12") << "Bevel15" << QRect(159, 199, 43, 43);
    QTest::newRow("Bevel16 around Image13") << "Bevel16" << QRect(311, 103, 43, 43);
    QTest::newRow("Bevel28 around Image25") << "Bevel28" << QRect(599, 23, 43, 43);
    QTest::newRow("Bevel40 around Image37") << "Bevel40" << QRect(695, 215, 43, 43);
    QTest::newRow("Bevel51 around Image48") << "Bevel51" << QRect(743, 263, 43, 43);
    QTest::newRow("Panel4") << "Panel4" << QRect(165, 2, 185, 33);
    QTest::newRow("Panel5") << "Panel5" << QRect(96, 36, 329, 57);
    QTest::newRow("Panel2") << "Panel2" << QRect(224, 136, 65, 89);
    QTest::newRow("Panel3") << "Panel3" << QRect(517, 136, 65, 89);
    QTest::newRow("Panel7") << "Panel7" << QRect(80, 281, 100, 23);
    QTest::newRow("Panel6") << "Panel6" << QRect(184, 280, 137, 25);
    QTest::newRow("Panel8") << "Panel8" << QRect(325, 281, 100, 23);
    QTest::newRow("Panel1") << "Panel1" << QRect(168, 312, 169, 145);
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(656, 328, 75, 25);
}

void TWorkWindowTest::Geometry() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QWidget* control = Find<QWidget>(name);
    // geometry() is relative to the parent, so the numbers are client coordinates only while the
    // client area is the direct parent.
    QCOMPARE(control->parentWidget(), Client());
    QCOMPARE(control->geometry(), place);
    QVERIFY(control->isVisible());
}

// One row for each of the eight panels. A colour left invalid stands for the palette's own, which
// can differ between systems and so cannot be written down as a number.
void TWorkWindowTest::PanelDesign_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour"); // invalid: the button face
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("ink"); // invalid: the window text
    QTest::addColumn<int>("edge");
    // Default-constructed colours are invalid, which is the mark PanelDesign looks for.
    const QColor face, windowText;
    // Widths of the panel's edge in pixels; Panel1 is the one row with the wide, sunken edge.
    const int raised = 1, sunken = 6;
    QTest::newRow("Panel4") << 4 << "" << QColor(0, 128, 255) << 13 << true << QColor(Qt::white)
                            << raised;
    QTest::newRow("Panel5") << 5 << "" << QColor(128, 128, 255) << 43 << false << QColor(Qt::black)
                            << raised;
    QTest::newRow("Panel2") << 2 << "" << QColor(0, 166, 166) << 37 << false << windowText
                            << raised;
    QTest::newRow("Panel3") << 3 << "=" << QColor(0, 166, 166) << 32 << false << windowText
                            << raised;
    QTest::newRow("Panel7") << 7 << "Верно " << QColor(192, 192, 192) << 13 << true
                            << QColor(0, 128, 0) << raised;
    QTest::newRow("Panel6") << 6 << "" << face << 13 << true << QColor(255, 0, 255) << raised;
    QTest::newRow("Panel8") << 8 << "Неверно" << QColor(192, 192, 192) << 13 << true
                            << QColor(128, 0, 128) << raised;
    QTest::newRow("Panel1") << 1 << "" << face << 109 << true << QColor(255, 0, 128) << sunken;
}

void TWorkWindowTest::PanelDesign() {
    QFETCH(int, number);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QColor, ink);
    QFETCH(int, edge);
    TCaptionPanel* panel = Panel(number);
    QCOMPARE(panel->Caption(), caption);
    // An invalid colour in the row is replaced by the palette entry that the panel itself would
    // use.
    QCOMPARE(panel->Colour(), colour.isValid() ? colour : panel->palette().color(QPalette::Button));
    QCOMPARE(panel->TextColour(),
             ink.isValid() ? ink : panel->palette().color(QPalette::WindowText));
    QCOMPARE(panel->font().pixelSize(), pixels);
    QCOMPARE(panel->font().bold(), bold);
    // QFontInfo reports the font really in use. font() would return the requested family even if
    // the system had put another in its place.
    QCOMPARE(QFontInfo(panel->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(panel->EdgeWidth(), edge);
    // Reads the painted panel just inside its edge, at (2, 2) for a raised panel and (7, 7) for
    // the sunken one, so a colour that is stored but not painted fails. name() reduces both sides
    // to #rrggbb, which leaves out differences in how QColor stores them.
    QCOMPARE(PixelAt(*panel, QPoint(edge + 1, edge + 1)).name(), panel->Colour().name());
}

// Checks the window as it stands before any run: frame, heading, Ok button and cursors.
void TWorkWindowTest::WindowDesign() {
    QCOMPARE(form3->windowTitle(), QStringLiteral("Тиквара"));
    QCOMPARE(Client()->size(), QSize(804, 467));
    QVERIFY(!form3->windowIcon().isNull());
    const Qt::WindowFlags flags = form3->windowFlags();
    // CustomizeWindowHint switches off the default title-bar hints, so the buttons and the system
    // menu are present only if asked for. The next four checks make sure that none is.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));

    auto* heading = Find<QLabel>(QStringLiteral("Label1"));
    QCOMPARE(heading->parentWidget(), Panel(1));
    QCOMPARE(heading->text(), QStringLiteral("Твоя оценка"));
    // Relative to Panel1, the heading's parent, not to the client area.
    QCOMPARE(heading->pos(), QPoint(38, 8));
    // The label is exactly as large as its text needs, so a new text or font has to resize it too.
    QCOMPARE(heading->size(), heading->sizeHint());
    QCOMPARE(heading->font().pixelSize(), 13);
    QVERIFY(heading->font().bold());
    QCOMPARE(heading->palette().color(QPalette::WindowText), QColor(110, 110, 110));

    auto* ok = Find<QPushButton>(QStringLiteral("BitBtn1"));
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    QVERIFY(!ok->isEnabled());
    QVERIFY(ok->icon().isNull());
    QCOMPARE(ok->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(ok->font().pixelSize(), 13);
    QCOMPARE(ok->palette().color(QPalette::Active, QPalette::ButtonText), QColor(128, 0, 255));
    // The violet is for the usable button only. Setting it for all palette groups would make a
    // disabled Ok look ready, and this check would fail.
    QVERIFY(ok->palette().color(QPalette::Disabled, QPalette::ButtonText) != QColor(128, 0, 255));

    for (int cell = 1; cell <= 48; ++cell) {
        const Qt::CursorShape shape =
            Find<QWidget>(QStringLiteral("Image%1").arg(cell))->cursor().shape();
        // The hand marks the cells that take taps, 25 to 48; operand cells keep the arrow.
        QCOMPARE(shape, cell >= 25 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

// With nothing else able to take the focus, a click elsewhere cannot draw Space and Return away
// from Ok.
void TWorkWindowTest::OnlyOkTakesFocus() {
    for (QWidget* widget : form3->findChildren<QWidget*>()) {
        // Drop-downs are children of the window in the object tree but windows of their own on the
        // screen, with their own focus rules.
        if (widget->isWindow()) {
            continue;
        }
        const bool ok = widget->objectName() == QStringLiteral("BitBtn1");
        // Comparing the two truth values checks both directions: Ok must accept the focus, and any
        // other widget must refuse it.
        QVERIFY2((widget->focusPolicy() != Qt::NoFocus) == ok, qPrintable(widget->objectName()));
    }
    // findChildren does not include the window itself, so it gets a check of its own.
    QCOMPARE(form3->focusPolicy(), Qt::NoFocus);
}

// Later siblings lie above earlier ones: background, then frames and cells, then panels and Ok.
void TWorkWindowTest::Stacking() {
    // Qt keeps a widget's children in stacking order, lowest first, so a place in this list is a
    // height.
    const QObjectList order = Client()->children();
    const auto at = [&](const QString& name) { return int(order.indexOf(Find<QWidget>(name))); };
    // Starts above any valid index and falls to the lowest panel or button; highestPicture starts
    // at 0 and rises. If the two ranges do not overlap, every picture and frame lies under every
    // panel.
    int lowestTop = int(order.size());
    for (int number : {1, 2, 3, 4, 5, 6, 7, 8}) {
        lowestTop = std::min(lowestTop, at(QStringLiteral("Panel%1").arg(number)));
    }
    lowestTop = std::min(lowestTop, at(QStringLiteral("BitBtn1")));
    int highestPicture = 0;
    for (int number = 1; number <= 51; ++number) {
        highestPicture = std::max(highestPicture, at(QStringLiteral("Bevel%1").arg(number)));
    }
    for (int cell = 1; cell <= 48; ++cell) {
        highestPicture = std::max(highestPicture, at(QStringLiteral("Image%1").arg(cell)));
    }
    QVERIFY(highestPicture < lowestTop);
    for (int number = 1; number <= 51; ++number) {
        QVERIFY(at(QStringLiteral("Image49")) < at(QStringLiteral("Bevel%1").arg(number)));
    }
    // A cell's own frame lies under it, so the frame never takes the cell's clicks.
    QCOMPARE(Client()->childAt(CellRect(25).center()), Find<QWidget>(QStringLiteral("Image25")));
}

// Before any run each cell shows the built-in square.
void TWorkWindowTest::StartPictures() {
    const QColor square = SquareColour();
    for (int cell = 1; cell <= 48; ++cell) {
        QVERIFY2(Near(CellColour(cell), square), qPrintable(QString::number(cell)));
    }
    // The 42 x 42 square centred in Image1 lands where it does in every other cell.
    QCOMPARE(Find<TPictureCell>(QStringLiteral("Image1"))->Placement(),
             TPictureCell::TPlacement::Centred);
    // The corner is compared between two cells, not with a fixed colour, so it shows only whether
    // Image1's centring shifts the picture.
    QCOMPARE(PixelAt(*Client(), CellRect(1).topLeft()).name(),
             PixelAt(*Client(), CellRect(2).topLeft()).name());
    // The cell's frame: dark top and left just outside the cell, light bottom and right.
    const QPalette& colours = Client()->palette();
    // Bevel4 covers x from 15 to 57 and y from 103 to 145. Its left and top lines must have the
    // palette's Light colour, its right and bottom lines the Dark one.
    QCOMPARE(PixelAt(*Client(), QPoint(15, 120)).name(), colours.color(QPalette::Light).name());
    QCOMPARE(PixelAt(*Client(), QPoint(57, 120)).name(), colours.color(QPalette::Dark).name());
    QCOMPARE(PixelAt(*Client(), QPoint(30, 103)).name(), colours.color(QPalette::Light).name());
    QCOMPARE(PixelAt(*Client(), QPoint(30, 145)).name(), colours.color(QPalette::Dark).name());
}

// A cell paints the background where its picture does not reach, as it lies there at the
// window's size of the moment; Image1 centres the 39 x 39 picture one pixel in from its edges.
void TWorkWindowTest::SmallPicturesShowTheBackground() {
    // One pixel shorter than 40 in each direction, so that a 41 x 41 cell has two rows and two
    // columns left uncovered.
    folder->Write(QStringLiteral("ris/small.jpg"), SolidJpeg(QSize(39, 39), kRed));
    auto* background = Find<QWidget>(QStringLiteral("Image49"));
    // Once at the opening size and once enlarged: the background stretches while the cells stay,
    // so the same cell then lies over another part of it.
    for (QSize size : {form3->size(), QSize(1100, 700)}) {
        form3->resize(size);
        // The window system may apply a new size later, so the test waits for it before reading
        // pixels.
        QTRY_COMPARE(form3->size(), size);
        // Image1 centres its picture; 12, 25 and 48 stand for the cells that do not, in the left
        // block and at two corners of the answer board.
        for (int cell : {1, 12, 25, 48}) {
            form3->LoadCellPicture(cell, "ris/small.jpg");
            const QPoint corner = CellRect(cell).topLeft();
            // Centring leaves (41 - 39) / 2 = 1 pixel, so Image1's picture covers offsets 1 to 39;
            // in the other cells it covers 0 to 38.
            const int left = cell == 1 ? 1 : 0;
            QVERIFY(Near(PixelAt(*Client(), corner + QPoint(left + 19, left + 19)), kRed));
            // A point on the right, one at the bottom and one near the lower right corner. The
            // last follows the picture's edge: (40, 39) in Image1 and (39, 39) elsewhere, the
            // first column the picture does not reach.
            for (QPoint uncovered : {QPoint(40, 20), QPoint(20, 40), QPoint(left + 39, 39)}) {
                const QPoint point = corner + uncovered;
                // The background starts at the client area's origin, so one point serves both
                // widgets. The match is exact, as both sides show the same background and no JPEG
                // colour is involved.
                QVERIFY2(PixelAt(*Client(), point) == PixelAt(*background, point),
                         qPrintable(QStringLiteral("Image%1 at (%2, %3)")
                                        .arg(cell)
                                        .arg(uncovered.x())
                                        .arg(uncovered.y())));
            }
        }
    }
}

// Sixteen rows for the four operations with three levels each, then the three plain items.
void TWorkWindowTest::Menu_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    const char* operations[] = {"Сложение", "Вычитание", "Умножение", "Деление"};
    for (int operation = 1; operation <= 4; ++operation) {
        QTest::addRow("N%d", operation) << QStringLiteral("N%1").arg(operation)
                                        << QString::fromUtf8(operations[operation - 1]) << true;
        // Names put the level before the operation, so N23 is level 2 of multiplication. The &
        // makes the digit the key that chooses the item.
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
void TWorkWindowTest::Menu() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    auto* item = Find<QAction>(name);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->isEnabled(), enabled);
}

// Follows one opening and one Escape: the operation is chosen by the opening itself and is not
// taken back when the drop-down closes.
void TWorkWindowTest::OpeningSelectsOperation() {
    QMenuBar* bar = form3->menuBar();
    QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
    QStringList order;
    for (QAction* item : bar->actions()) {
        order << item->objectName();
    }
    QCOMPARE(order, (QStringList{"N1", "N2", "N3", "N4", "N5", "N6", "N7"}));
    // The start item is checked from the beginning, although it is disabled until a level is
    // chosen.
    QVERIFY(Find<QAction>(QStringLiteral("N5"))->isChecked());

    QMenu* menu = OpenMenu(3);
    QVERIFY(menu->isVisible());
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Умножение"));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Умножение"));
    // An operation without a level is not enough to start.
    QVERIFY(!Find<QAction>(QStringLiteral("N5"))->isEnabled());
}

// Changes the operation twice without closing the menu, first by key and then by hovering; Panel4
// must follow each time.
void TWorkWindowTest::SlidingAlongTheBar() {
    QMenu* addition = OpenMenu(1);
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Сложение"));
    QTest::keyClick(addition, Qt::Key_Right);
    QMenu* subtraction = Find<QMenu>(QStringLiteral("N2"));
    QTRY_VERIFY(subtraction->isVisible());
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Вычитание"));
    QMenuBar* bar = form3->menuBar();
    // The move goes to the main window, though a drop-down is open, in that window's own
    // coordinates. It passes from N2 to N4, so the entries need not be neighbours.
    QTest::mouseMove(
        form3->windowHandle(),
        bar->mapTo(form3.get(), bar->actionGeometry(Find<QAction>(QStringLiteral("N4"))).center()));
    QTRY_VERIFY(Find<QMenu>(QStringLiteral("N4"))->isVisible());
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Деление"));
    // Closes the last drop-down, so that cleanup does not destroy the window under an open one.
    QTest::keyClick(Find<QMenu>(QStringLiteral("N4")), Qt::Key_Escape);
}

// "2 уровень" under "Вычитание": the operation at the opening, then the level by its digit; the
// run that starts reads the level-2 section of the subtraction file.
void TWorkWindowTest::DigitChoosesLevel() {
    // The two sections hold different questions: 9-1= would mean that level 1 was read, 5-2=
    // proves level 2.
    folder->Write(QStringLiteral("ris/vuch.plv"), "\xB9"
                                                  "1\r\n9-1=\r\n\r\n\xB9"
                                                  "2\r\n5-2=\r\n");
    folder->WritePicture(QStringLiteral("ris/1.jpg"), kRed);
    QMenu* menu = OpenMenu(2);
    QTest::keyClick(menu, Qt::Key_2);
    QTRY_VERIFY(!menu->isVisible());
    // The level takes effect some time after the key, and a click on a still disabled N5 would be
    // lost, so the test waits here.
    QTRY_VERIFY(Find<QAction>(QStringLiteral("N5"))->isEnabled());
    QCOMPARE(Find<QAction>(QStringLiteral("N22"))->text(), QStringLiteral("&2 уровень"));
    ChooseFromBar(QStringLiteral("N5"));
    QTRY_COMPARE(Panel(5)->Caption(), QStringLiteral("5-2="));
    QCOMPARE(Panel(2)->Caption(), QStringLiteral("-"));
    // Choosing the item must not toggle its mark; it was checked before and stays so.
    QVERIFY(Find<QAction>(QStringLiteral("N5"))->isChecked());
}

// One whole run of two questions, 2+1= answered right and 1+1= wrong, played by clicks.
void TWorkWindowTest::ScriptedRun() {
    // Must exist before the first step, so that the last check covers the errors of the whole run.
    TErrorLog errors;
    folder->Write(QStringLiteral("ris/slog.plv"), kAdditions);
    folder->WritePicture(QStringLiteral("ris/1.jpg"), kRed);
    folder->WritePicture(QStringLiteral("ris/icon.jpg"), kGreen);
    auto* ok = Find<QPushButton>(QStringLiteral("BitBtn1"));
    const QColor square = SquareColour();

    // Nothing is chosen yet, so the click on the disabled item and the tap after it must change
    // nothing: the caption has no number and cell 25 keeps its square.
    ChooseFromBar(QStringLiteral("N5"));
    QCOMPARE(Panel(7)->Caption(), QStringLiteral("Верно "));
    ClickTile(25);
    QVERIFY(Near(CellColour(25), square));

    // The key goes to the open drop-down, where 1 chooses the first level.
    QTest::keyClick(OpenMenu(1), Qt::Key_1);
    QTRY_VERIFY(Find<QAction>(QStringLiteral("N5"))->isEnabled());
    ChooseFromBar(QStringLiteral("N5"));
    QTRY_COMPARE(Panel(5)->Caption(), QStringLiteral("2+1="));
    QCOMPARE(Panel(2)->Caption(), QStringLiteral("+"));
    QCOMPARE(Panel(7)->Caption(), QStringLiteral("Верно 0"));
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 0"));
    QCOMPARE(Panel(4)->Caption(), QStringLiteral("Сложение"));
    QVERIFY(ok->isEnabled());
    // For 2+1= the left block shows two pictures, in cells 1 and 2, and the right block one, in
    // cell 13. Cells 3 and 14 come right after them and must still be squares.
    QVERIFY(Near(CellColour(1), kRed));
    QVERIFY(Near(CellColour(2), kRed));
    QVERIFY(Near(CellColour(3), square));
    QVERIFY(Near(CellColour(13), kRed));
    QVERIFY(Near(CellColour(14), square));

    // Operand cells, frames and panels take no taps.
    QTest::mouseClick(form3->windowHandle(), Qt::LeftButton, {},
                      Client()->mapTo(form3.get(), CellRect(1).center()), 600);
    // (593, 200) hits the left edge of Bevel3, which starts at x = 592; (200, 60) is inside
    // Panel5. Had one of these clicks counted, the three taps below would no longer add up to the
    // right answer.
    QTest::mouseClick(form3->windowHandle(), Qt::LeftButton, {},
                      Client()->mapTo(form3.get(), QPoint(593, 200)), 600);
    QTest::mouseClick(form3->windowHandle(), Qt::LeftButton, {},
                      Client()->mapTo(form3.get(), QPoint(200, 60)), 600);
    // The answer is the number of tapped tiles, 3 here. Tile 32 lies in another row and 27 is
    // passed over, so neither order nor neighbourhood plays a part.
    for (int cell : {25, 26, 32}) {
        ClickTile(cell);
    }
    QVERIFY(Near(CellColour(25), kRed));
    QVERIFY(Near(CellColour(32), kRed));
    QVERIFY(Near(CellColour(27), square));
    QVERIFY(Near(CellColour(1), kRed));

    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(Panel(7)->Caption(), QStringLiteral("Верно 1"));
    QVERIFY2(kPraise.contains(Panel(6)->Caption()), qPrintable(Panel(6)->Caption()));
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("1+1="));
    // After a right answer the next question begins with the whole board on the placeholder, the
    // untapped tiles too.
    for (int cell = 25; cell <= 48; ++cell) {
        QVERIFY2(Near(CellColour(cell), kGreen), qPrintable(QString::number(cell)));
    }
    QVERIFY(Near(CellColour(1), kRed));
    // Cell 2 was filled for 2+1= and is not needed for 1+1=, so it shows the placeholder. Cell 3
    // was never filled and keeps the built-in square.
    QVERIFY(Near(CellColour(2), kGreen));
    QVERIFY(Near(CellColour(3), square));
    QVERIFY(Near(CellColour(13), kRed));

    // A single tile answers 1 instead of 2. As level 1 has no third question, Ok gives the verdict
    // and ends the run.
    ClickTile(48);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 1"));
    QVERIFY2(kConsolation.contains(Panel(6)->Caption()), qPrintable(Panel(6)->Caption()));
    QVERIFY(!ok->isEnabled());
    // One right answer out of two earns 6.
    QCOMPARE(Panel(1)->Caption(), QStringLiteral("6"));
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("1+1="));

    // After the run, taps change nothing and the disabled Ok ignores clicks.
    ClickTile(25);
    QVERIFY(Near(CellColour(25), kGreen));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 1"));
    QCOMPARE(Panel(3)->Caption(), QStringLiteral("="));
    QCOMPARE(Find<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("Твоя оценка"));
    QVERIFY(errors.entries.isEmpty());
}

// Three questions none of which has the result 0, answered without taps: each press is wrong.
void TWorkWindowTest::OkButtonPresses() {
    // Level 1 holds four questions with the results 2, 4, 6 and 8. The literal is split after
    // \xB9, as the escape would otherwise swallow the digit 1.
    folder->Write(QStringLiteral("ris/slog.plv"), "\xB9"
                                                  "1\r\n1+1=\r\n2+2=\r\n3+3=\r\n4+4=\r\n");
    for (const char* picture : {"ris/1.jpg", "ris/2.jpg", "ris/3.jpg"}) {
        folder->WritePicture(QString::fromLatin1(picture), kRed);
    }
    auto* ok = Find<QPushButton>(QStringLiteral("BitBtn1"));
    form3->N1Click(QStringLiteral("Сложение"));
    form3->N11Click(QStringLiteral("&1 уровень"));
    form3->N5Click();
    QVERIFY(ok->isEnabled());

    // A double click is two presses: it answers 1+1= and 2+2= and leaves 3+3= on show. It is sent
    // to the window at Ok's centre, mapped from the client area that holds the button.
    QTest::mouseDClick(form3->windowHandle(), Qt::LeftButton, {},
                       Client()->mapTo(form3.get(), ok->geometry().center()), 600);
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 2"));
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("3+3="));
    // The click gave Ok the focus, so Space and Return reach it for a user as well.
    QCOMPARE(QApplication::focusWidget(), ok);

    QTest::keyClick(ok, Qt::Key_Space);
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 3"));
    QTest::keyClick(ok, Qt::Key_Return);
    QCOMPARE(Panel(8)->Caption(), QStringLiteral("Неверно 4"));
    // The fourth press used up the questions; with none right, the mark is 0.
    QVERIFY(!ok->isEnabled());
    QCOMPARE(Panel(1)->Caption(), QStringLiteral("0"));
}

// Errors of the quiz reach the standard error box with the program's title, and the window
// goes on as the operation left it.
void TWorkWindowTest::Errors() {
    TErrorLog errors;
    folder->Write(QStringLiteral("ris/slog.plv"), "\xB9"
                                                  "1\r\n2+1=\r\n");
    folder->Write(QStringLiteral("ris/delen.plv"), "\xB9"
                                                   "1\r\n4:0=\r\n");
    // Stands in for the question picture and cannot be read as a JPEG, so the first cell already
    // fails.
    folder->CopyPicture(QStringLiteral("text.jpg"), QStringLiteral("ris/1.jpg"));
    form3->N1Click(QStringLiteral("Сложение"));
    form3->N11Click(QStringLiteral("&1 уровень"));
    form3->N5Click();
    // 2+1= needs the picture in three cells, but the first failure ends the filling, so there is
    // one entry and not three.
    QCOMPARE(errors.entries.size(), 1);
    // The box's title is the test program's name here, since the title is taken from the running
    // program.
    QCOMPARE(errors.entries[0].first, QStringLiteral("work_window_tests"));
    QCOMPARE(errors.entries[0].second, QStringLiteral("JPEG error #53."));
    // A failed load leaves the cell's former picture in place.
    QVERIFY(Near(CellColour(1), SquareColour()));
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("2+1="));

    // The path is relative and so depends on the temporary folder being the working folder.
    QFile::remove(QStringLiteral("ris/1.jpg"));
    ClickTile(30);
    QCOMPARE(errors.entries.size(), 2);
    // The full path changes with the temporary folder, so the message is checked at its start and
    // for the file's name, not as a whole.
    QVERIFY(errors.entries[1].second.startsWith(QStringLiteral("Cannot open file \"")));
    QVERIFY(errors.entries[1].second.contains(QStringLiteral("ris/1.jpg\".")));

    // Without a readable picture the next start would log an error of its own and spoil the count
    // of 3.
    folder->WritePicture(QStringLiteral("ris/1.jpg"), kRed);
    // The level is not chosen again: the first level still holds after the operation changes, and
    // delen.plv has a section for it.
    form3->N1Click(QStringLiteral("Деление"));
    form3->N5Click();
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("4:0="));
    // The result of 4:0= cannot be computed, so Ok brings the error and no verdict. The same
    // question stays and Ok remains usable.
    QTest::mouseClick(Find<QPushButton>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    QCOMPARE(errors.entries.size(), 3);
    QCOMPARE(errors.entries[2].second, QStringLiteral("Division by zero."));
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("4:0="));
    QVERIFY(Find<QPushButton>(QStringLiteral("BitBtn1"))->isEnabled());
}

void TWorkWindowTest::ExitQuestionKeepsEverything_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("No") << "No";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("closing the box") << "close";
}

// Each row refuses the exit in another way, and all three must leave the same window and the same
// unfinished run.
void TWorkWindowTest::ExitQuestionKeepsEverything() {
    QFETCH(QString, answer);
    folder->Write(QStringLiteral("ris/slog.plv"), kAdditions);
    folder->WritePicture(QStringLiteral("ris/1.jpg"), kRed);
    form3->N1Click(QStringLiteral("Сложение"));
    form3->N11Click(QStringLiteral("&1 уровень"));
    form3->N5Click();

    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool yesIsDefault = false, noIsEscape = false;
    Qt::WindowModality modality = Qt::NonModal;
    // Runs while the box is open. It copies what the box shows before answering, since the box is
    // gone afterwards, and leaves the checks to the test, where a failure really ends it.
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
            // QMessageBox takes the letter of a mnemonic without Alt, so N presses &No.
            QTest::keyClick(&box, Qt::Key_N);
        } else if (answer == "Escape") {
            QTest::keyClick(&box, Qt::Key_Escape);
        } else {
            // Closing a message box counts as pressing its escape button, which is why noIsEscape
            // is checked as well.
            box.close();
        }
    });
    int ended = RunMainLoop([&] {
        form3->close();
        // After a refusal nothing else would end the loop. The code 1 also sets this end apart
        // from the program's own, which gives 0.
        QCoreApplication::exit(1);
    });
    QVERIFY(answerer.Seen());
    QCOMPARE(ended, 1);
    QCOMPARE(caption, QStringLiteral("Confirm"));
    QCOMPARE(text, QStringLiteral("Желаешь выйти из программы?"));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(modality, Qt::ApplicationModal);
    // The order of the buttons is the box's own affair; sorted, &No comes before &Yes.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&No", "&Yes"}));
    QVERIFY(yesIsDefault);
    QVERIFY(noIsEscape);

    QVERIFY(form3->isVisible());
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("2+1="));
    QVERIFY(Find<QPushButton>(QStringLiteral("BitBtn1"))->isEnabled());
    // Three tiles complete 2+1=. The count goes to 1 only if the question, its state and the empty
    // board were untouched by the box.
    ClickTile(25);
    ClickTile(26);
    ClickTile(27);
    form3->BitBtn1Click();
    QCOMPARE(Panel(7)->Caption(), QStringLiteral("Верно 1"));
}

void TWorkWindowTest::ExitQuestionYesEnds() {
    // Return presses the default button, &Yes.
    TBoxAnswerer answerer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    // The step has no exit of its own, so the loop returns only if agreeing ends the program, with
    // code 0.
    QCOMPARE(RunMainLoop([&] { form3->close(); }), 0);
    QVERIFY(answerer.Seen());
}

// Logging off asks as closing does: No refuses the session's end and keeps the window, Yes
// agrees and ends the program; a window not yet shown asks nothing and agrees.
void TWorkWindowTest::LogoffAsksTheExitQuestion() {
    {
        TBoxAnswerer answerer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_N); });
        // Set to the opposite of what is expected, here and in the next block, so that a call that
        // never came cannot pass.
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
        // A second work window on the same title window, never shown. The block destroys it before
        // cleanup removes form1.
        TForm3 unshown(*form1);
        // No box is expected. If one came, reject would dismiss it so the test could go on, and
        // Seen would give it away.
        TBoxAnswerer answerer([](QMessageBox& box) { box.reject(); });
        QVERIFY(unshown.QueryEndSession());
        QVERIFY(!answerer.Seen());
    }
}

// Exit ends the program at once, even in the middle of a run, without the question.
void TWorkWindowTest::ExitItemEnds() {
    folder->Write(QStringLiteral("ris/slog.plv"), kAdditions);
    form3->N1Click(QStringLiteral("Сложение"));
    form3->N11Click(QStringLiteral("&1 уровень"));
    form3->N5Click();
    TBoxAnswerer answerer([](QMessageBox& box) { box.reject(); });
    // Code 0 comes from the item itself, since the step ends nothing.
    QCOMPARE(RunMainLoop([&] { ChooseFromBar(QStringLiteral("N7")); }), 0);
    QVERIFY(!answerer.Seen());
}

void TWorkWindowTest::AboutShowsTitleWindow() {
    QVERIFY(!form1->isVisible());
    ChooseFromBar(QStringLiteral("N6"));
    QTRY_VERIFY(form1->isVisible());
    QVERIFY(form3->isVisible());
    const QPoint place = form1->pos();
    // Chosen again while the title window is up, the item must neither hide it nor move it.
    ChooseFromBar(QStringLiteral("N6"));
    QVERIFY(form1->isVisible());
    QCOMPARE(form1->pos(), place);
}

// Compares each control with its place before resizing, once larger and once smaller than the
// design.
void TWorkWindowTest::ResizeStretchesOnlyBackground() {
    QHash<QString, QRect> before;
    for (QWidget* control : Client()->findChildren<QWidget*>()) {
        before[control->objectName()] = control->geometry();
    }
    // 300 x 200 is far smaller than the layout, so this also shows that no minimum size holds the
    // window back; controls beyond the edge are cut off, not moved.
    for (QSize size : {QSize(1100, 700), QSize(300, 200)}) {
        form3->resize(size);
        QTRY_COMPARE(form3->size(), size);
        // The background follows the client area, which is smaller than the window by the menu
        // bar.
        QCOMPARE(Find<QWidget>(QStringLiteral("Image49"))->geometry(), Client()->rect());
        for (QWidget* control : Client()->findChildren<QWidget*>()) {
            if (control->objectName() != QStringLiteral("Image49")) {
                QCOMPARE(control->geometry(), before[control->objectName()]);
            }
        }
    }
}

void TWorkWindowTest::CentredAtFirstShowing() {
    const QRect screen = form3->screen()->geometry();
    const QRect frame = form3->frameGeometry();
    // The whole frame is centred, not just the client area: a frame 804 wide on a screen 1024 wide
    // starts at (1024 - 804) / 2 = 110. On a screen smaller than the frame the result would be
    // negative and is held at 0, so the top left corner stays in view.
    QCOMPARE(frame.topLeft(), QPoint(std::max(0, (screen.width() - frame.width()) / 2),
                                     std::max(0, (screen.height() - frame.height()) / 2)));
    // Once the window has been moved, hiding and showing it again must keep its place; centring
    // belongs to the first showing alone.
    form3->move(7, 9);
    form3->hide();
    form3->show();
    QVERIFY(QTest::qWaitForWindowExposed(form3.get()));
    QCOMPARE(form3->pos(), QPoint(7, 9));
}

// Supplies main for this test program. The class is defined in a .cpp file, so its moc output is
// included below, after the definition it needs.
QTEST_MAIN(TWorkWindowTest)
#include "WorkWindowTest.moc"
