/*
 * Opens the work window afresh for each test and compares what it holds and paints with expected
 * numbers, names and colours. Two tests take their rows from tables, with places measured from the
 * client area's corner. The others walk through the numbered controls by name or sample single
 * painted pixels. Colours that went through JPEG are compared within kJpegTolerance, while plain
 * fills and background pixels must match exactly. The resizing tests change the window itself,
 * which they may do because the next test gets a new one.
 */
#include "CaptionPanel.h"
#include "PictureCell.h"
#include "WorkWindowFixture.h"
#include "tests/qtshared/Probes.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// The work window as it first shows: its controls' places, looks and stacking, its pictures,
// and how it is placed and resized.
class TWorkWindowDesignTest : public TWorkWindowFixture {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each row of a data table, so no
    // row sees a window that another one has moved, resized or loaded with pictures.
    void init() { Open(); }
    void cleanup() { Close(); }

    // QtTest pairs the two by name: Geometry_data fills the table, then Geometry runs once for
    // each row.
    void Geometry_data();
    void Geometry();
    void PanelDesign_data();
    void PanelDesign();
    void WindowDesign();
    void OnlyOkTakesFocus();
    void Stacking();
    void StartPictures();
    void SmallPicturesShowTheBackground();
    void ResizeStretchesOnlyBackground();
    void CentredAtFirstShowing();
};

// Places are relative to the client area. The background, Image49, fills the whole design size of
// 804 x 467.
void TWorkWindowDesignTest::Geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("Image49") << "Image49" << QRect(0, 0, 804, 467);
    QTest::newRow("Bevel1") << "Bevel1" << QRect(8, 96, 201, 153);
    QTest::newRow("Bevel2") << "Bevel2" << QRect(304, 96, 201, 153);
    QTest::newRow("Bevel3") << "Bevel3" << QRect(592, 16, 201, 297);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Cells are numbered along the rows, 1 to 12 on the left board and 13 to 24 on the
            // middle one. Row 1, column 2 gives Image7 at (112, 152) and Image19 at (408, 152).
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
            // The numbers on this board do not run in reading order, so they come from the table:
            // row 1, column 0 is Image32 at (600, 72).
            const int cell = kAnswerBoard[r][c];
            QTest::addRow("Image%d", cell)
                << QStringLiteral("Image%1").arg(cell) << QRect(600 + 48 * c, 24 + 48 * r, 41, 41);
        }
    }
    // A frame reaches one pixel beyond its cell on each side, and its number is the cell's plus 3.
    // Image1 at (16, 104), 41 x 41, thus has Bevel4 at (15, 103), 43 x 43. These rows take samples
    // from the three boards.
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

void TWorkWindowDesignTest::Geometry() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QWidget* control = Find<QWidget>(name);
    // geometry() is relative to the parent, so the places below mean client coordinates only if
    // the client area is the direct parent.
    QCOMPARE(control->parentWidget(), Client());
    QCOMPARE(control->geometry(), place);
    QVERIFY(control->isVisible());
}

void TWorkWindowDesignTest::PanelDesign_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour"); // invalid: the button face
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("ink"); // invalid: the window text
    QTest::addColumn<int>("edge");
    // Default-constructed colours are invalid, which is how a row asks for the palette's colour
    // instead of a fixed one.
    const QColor face, windowText;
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

void TWorkWindowDesignTest::PanelDesign() {
    QFETCH(int, number);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QColor, ink);
    QFETCH(int, edge);
    TCaptionPanel* panel = Panel(number);
    QCOMPARE(panel->Caption(), caption);
    // The palette colour is read from the panel at run time, so these rows hold whatever colours
    // the desktop uses.
    QCOMPARE(panel->Colour(), colour.isValid() ? colour : panel->palette().color(QPalette::Button));
    QCOMPARE(panel->TextColour(),
             ink.isValid() ? ink : panel->palette().color(QPalette::WindowText));
    // pixelSize() is -1 for a font set in points, so this also demands that the size was set in
    // pixels.
    QCOMPARE(panel->font().pixelSize(), pixels);
    QCOMPARE(panel->font().bold(), bold);
    // QFontInfo names the font really used after matching, not the one asked for, so the test
    // needs Liberation Sans to be available.
    QCOMPARE(QFontInfo(panel->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(panel->EdgeWidth(), edge);
    // Samples just inside the edge: (2, 2) for an edge of 1 and (7, 7) for an edge of 6. Comparing
    // names leaves alpha and the colour's internal form out of it.
    QCOMPARE(PixelAt(*panel, QPoint(edge + 1, edge + 1)).name(), panel->Colour().name());
}

void TWorkWindowDesignTest::WindowDesign() {
    QCOMPARE(form3->windowTitle(), QStringLiteral("Тиквара"));
    QCOMPARE(Client()->size(), QSize(804, 467));
    QVERIFY(!form3->windowIcon().isNull());
    const Qt::WindowFlags flags = form3->windowFlags();
    // With this hint Qt adds no default title bar buttons by itself, so the hints missing below
    // stay missing.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));

    auto* heading = Find<QLabel>(QStringLiteral("Label1"));
    QCOMPARE(heading->parentWidget(), Panel(1));
    QCOMPARE(heading->text(), QStringLiteral("Твоя оценка"));
    QCOMPARE(heading->pos(), QPoint(38, 8));
    // The label must be just as large as its text and font need, so no fixed size is written here
    // that would depend on font metrics.
    QCOMPARE(heading->size(), heading->sizeHint());
    QCOMPARE(heading->font().pixelSize(), 13);
    QVERIFY(heading->font().bold());
    QCOMPARE(heading->palette().color(QPalette::WindowText), QColor(110, 110, 110));

    auto* ok = Find<QPushButton>(QStringLiteral("BitBtn1"));
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    // Ok can be pressed only once a run has started, and none has been started here.
    QVERIFY(!ok->isEnabled());
    QVERIFY(ok->icon().isNull());
    QCOMPARE(ok->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(ok->font().pixelSize(), 13);
    // The ink is checked per colour group: it belongs to the active state, and the disabled button
    // must differ so that it can be told apart.
    QCOMPARE(ok->palette().color(QPalette::Active, QPalette::ButtonText), QColor(128, 0, 255));
    QVERIFY(ok->palette().color(QPalette::Disabled, QPalette::ButtonText) != QColor(128, 0, 255));

    for (int cell = 1; cell <= 48; ++cell) {
        // Only the answer cells, 25 to 48, show the hand; the cells of the two question boards
        // keep the arrow.
        const Qt::CursorShape shape =
            Find<QWidget>(QStringLiteral("Image%1").arg(cell))->cursor().shape();
        QCOMPARE(shape, cell >= 25 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void TWorkWindowDesignTest::OnlyOkTakesFocus() {
    for (QWidget* widget : form3->findChildren<QWidget*>()) {
        if (widget->isWindow()) {
            continue;
        }
        const bool ok = widget->objectName() == QStringLiteral("BitBtn1");
        QVERIFY2((widget->focusPolicy() != Qt::NoFocus) == ok, qPrintable(widget->objectName()));
    }
    QCOMPARE(form3->focusPolicy(), Qt::NoFocus);
}

// Later siblings lie above earlier ones: background, then frames and cells, then panels and Ok.
void TWorkWindowDesignTest::Stacking() {
    const QObjectList order = Client()->children();
    // A control's index among the client area's children is its height in the stack. Find ends the
    // program on an unknown name, so a mistyped one cannot pass unnoticed.
    const auto at = [&](const QString& name) { return int(order.indexOf(Find<QWidget>(name))); };
    // Starts above any real index, so the first panel lowers it. Comparing the lowest of the
    // panels and Ok with the highest of the frames and cells covers all pairs in one check.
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
        // The background comes before each frame, otherwise it would paint over it.
        QVERIFY(at(QStringLiteral("Image49")) < at(QStringLiteral("Bevel%1").arg(number)));
    }
    // A cell's own frame lies under it, so the frame never takes the cell's clicks.
    QCOMPARE(Client()->childAt(CellRect(25).center()), Find<QWidget>(QStringLiteral("Image25")));
}

void TWorkWindowDesignTest::StartPictures() {
    // The expected colour is read from the built-in picture itself, so the test follows that
    // picture if it is changed.
    const QColor square = SquareColour();
    for (int cell = 1; cell <= 48; ++cell) {
        // The cell's number is the failure message, since the loop would not otherwise tell which
        // cell differs.
        QVERIFY2(Near(CellColour(cell), square, kJpegTolerance), qPrintable(QString::number(cell)));
    }
    // The 42 x 42 square centred in Image1 lands where it does in every other cell.
    QCOMPARE(Find<TPictureCell>(QStringLiteral("Image1"))->Placement(),
             TPictureCell::TPlacement::Centred);
    QCOMPARE(PixelAt(*Client(), CellRect(1).topLeft()).name(),
             PixelAt(*Client(), CellRect(2).topLeft()).name());
    // The cell's frame: dark top and left just outside the cell, light bottom and right.
    const QPalette& colours = Client()->palette();
    QCOMPARE(PixelAt(*Client(), QPoint(15, 120)).name(), colours.color(QPalette::Light).name());
    QCOMPARE(PixelAt(*Client(), QPoint(57, 120)).name(), colours.color(QPalette::Dark).name());
    QCOMPARE(PixelAt(*Client(), QPoint(30, 103)).name(), colours.color(QPalette::Light).name());
    QCOMPARE(PixelAt(*Client(), QPoint(30, 145)).name(), colours.color(QPalette::Dark).name());
}

// A cell paints the background where its picture does not reach, as it lies there at the
// window's size of the moment; Image1 centres the 39 x 39 picture one pixel in from its edges.
void TWorkWindowDesignTest::SmallPicturesShowTheBackground() {
    // The picture is 39 pixels wide and high in a cell of 41, which leaves a strip of background
    // to look at.
    folder->Write("ris/small.jpg", SolidJpeg(39, 39, Rgb(kRed)));
    auto* background = Find<QWidget>(QStringLiteral("Image49"));
    // The second size stretches the background, so other background pixels come to lie under the
    // same cells. A cell that still showed those of the first size would fail.
    for (QSize size : {form3->size(), QSize(1100, 700)}) {
        form3->resize(size);
        QTRY_COMPARE(form3->size(), size);
        for (int cell : {1, 12, 25, 48}) {
            form3->LoadCellPicture(cell, "ris/small.jpg");
            const QPoint corner = CellRect(cell).topLeft();
            // In Image1 the picture starts at (41 - 39) / 2 = 1 and covers 1 to 39; in the other
            // cells it starts at 0 and covers 0 to 38.
            const int left = cell == 1 ? 1 : 0;
            QVERIFY(Near(PixelAt(*Client(), corner + QPoint(left + 19, left + 19)), kRed,
                         kJpegTolerance));
            // Points to the right, below and near the corner that the picture does not reach. The
            // last is (40, 39) in Image1 and (39, 39) elsewhere.
            for (QPoint uncovered : {QPoint(40, 20), QPoint(20, 40), QPoint(left + 39, 39)}) {
                const QPoint point = corner + uncovered;
                // The background lies at the client area's origin, so one point addresses both
                // widgets. No tolerance is needed, as the same background pixel is expected in
                // both.
                QVERIFY2(PixelAt(*Client(), point) == PixelAt(*background, point),
                         qPrintable(QStringLiteral("Image%1 at (%2, %3)")
                                        .arg(cell)
                                        .arg(uncovered.x())
                                        .arg(uncovered.y())));
            }
        }
    }
}

void TWorkWindowDesignTest::ResizeStretchesOnlyBackground() {
    QHash<QString, QRect> before;
    // findChildren goes through the whole tree, so controls inside panels, such as Label1, are
    // recorded too.
    for (QWidget* control : Client()->findChildren<QWidget*>()) {
        before[control->objectName()] = control->geometry();
    }
    // One size is larger than the design and one smaller; in the small one, controls beyond the
    // border must keep their places and not be moved inwards.
    for (QSize size : {QSize(1100, 700), QSize(300, 200)}) {
        form3->resize(size);
        QTRY_COMPARE(form3->size(), size);
        // Compared with the client area, not with the size just set, which is that of the whole
        // form.
        QCOMPARE(Find<QWidget>(QStringLiteral("Image49"))->geometry(), Client()->rect());
        for (QWidget* control : Client()->findChildren<QWidget*>()) {
            if (control->objectName() != QStringLiteral("Image49")) {
                QCOMPARE(control->geometry(), before[control->objectName()]);
            }
        }
    }
}

void TWorkWindowDesignTest::CentredAtFirstShowing() {
    const QRect screen = form3->screen()->geometry();
    const QRect frame = form3->frameGeometry();
    // The whole frame is centred, title bar included. A frame of 810 x 520 on a 1920 x 1080 screen
    // goes to (555, 280); on a screen 640 wide the -85 becomes 0, which keeps the left edge
    // visible.
    QCOMPARE(frame.topLeft(), QPoint(std::max(0, (screen.width() - frame.width()) / 2),
                                     std::max(0, (screen.height() - frame.height()) / 2)));
    // A place far from the centre, so that centring again at the second showing would be noticed.
    form3->move(7, 9);
    form3->hide();
    form3->show();
    QVERIFY(QTest::qWaitForWindowExposed(form3.get()));
    QCOMPARE(form3->pos(), QPoint(7, 9));
}

// Supplies main with an application object and runs the private slots. The class is declared in a
// .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TWorkWindowDesignTest)
#include "WorkWindowDesignTest.moc"
