/*
 * Checks the toolkit's parts one by one: wrapping decoded pictures as QImage, the wording and
 * guarding of error boxes, and the painting and clicking of cells, bevels, panels and tiles. The
 * painting tests with a _data function list sample points and what is expected there; the test of
 * the same name builds its widgets anew for each row and reads the rendered pixel. Cells and
 * bevels stand on a TGround, whose flat colour shows wherever they paint nothing. Counting
 * repaints and delivering mouse events need a real window, so those tests first show the ground
 * and wait until it is exposed.
 */
#include "Bevel.h"
#include "BoxAnswerer.h"
#include "CaptionPanel.h"
#include "ErrorBox.h"
#include "ErrorLog.h"
#include "PictureCell.h"
#include "Probes.h"
#include "QtImage.h"
#include "Tile.h"
#include "picture/Picture.h"

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <stdexcept>

namespace {

// The flat fields of the baseline fixture: red top left, green top right, blue bottom left, yellow
// bottom right. They and kGround differ by far more than Near's tolerance, so a pixel from the
// wrong field or an unpainted spot cannot pass for the right one.
const QColor kRed(220, 40, 40);
const QColor kGreen(40, 180, 60);
const QColor kBlue(40, 60, 200);
const QColor kYellow(240, 220, 40);
const QColor kGround(10, 20, 30);

// The macro has to be a string literal: it is joined to the slash at compile time, and only the
// result becomes a std::string to which the name can be added.
TPicture Fixture(const char* name) {
    return TPicture::Load(std::string(TIKVARA_PICTURE_FIXTURES "/") + name);
}

// JPEG leaves flat fields within a few levels of their colour.
bool Near(const QColor& actual, const QColor& expected) {
    // Each channel is judged by itself: an expected red of 220 accepts 208 to 232, and one channel
    // out of range is enough to fail.
    return std::abs(actual.red() - expected.red()) <= 12 &&
           std::abs(actual.green() - expected.green()) <= 12 &&
           std::abs(actual.blue() - expected.blue()) <= 12;
}

// A parent of a known flat colour, to tell what a child leaves unpainted.
class TGround : public QWidget {
public:
    TGround() {
        setAutoFillBackground(true);
        QPalette colours = palette();
        // The automatic fill paints with the palette's Window role, which is why the colour goes
        // in there.
        colours.setColor(QPalette::Window, kGround);
        setPalette(colours);
        resize(200, 200);
    }
};

// Gives the smallest rectangle around the pixels that equal ink exactly, or a null one if there
// are none. Blended edges would not match, so callers draw their text with antialiasing off.
QRect TextBounds(QWidget& widget, const QColor& ink) {
    const QImage image = widget.grab().toImage();
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == ink) {
                // Uniting a null QRect with another yields the other, so the first match needs no
                // special case.
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Not derived from std::exception, so a handler for that type does not catch it.
struct TUnknownFailure {};

// Counts the paint events that the watched widgets receive.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets) {
            widget->installEventFilter(this);
        }
    }
    // A widget without a paint event since the last Reset has no entry; value() then gives 0 and
    // adds none.
    int Of(QObject* widget) const { return counts.value(widget); }
    void Reset() { counts.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++counts[watched];
        }
        // False lets the event go on to the widget, which still paints as usual; true would
        // swallow it.
        return false;
    }

private:
    QHash<QObject*, int> counts;
};

} // namespace

class TToolkitTest : public QObject {
    Q_OBJECT

private slots:
    void ImageWrapsRgbRows();
    void ImageWrapsGreyRowsWithPalette();
    void ImageOutlivesPicture();
    void NullImage();

    void FullStop_data();
    void FullStop();
    void ProgramTitle_data();
    void ProgramTitle();
    void GuardShowsErrors();
    void StandardBox();

    void CellPlacement_data();
    void CellPlacement();
    void CellOverBackdrop_data();
    void CellOverBackdrop();
    void CellsInFrontFollowTheirBackdrop();
    void BevelLines_data();
    void BevelLines();
    void PanelEdges_data();
    void PanelEdges();
    void PanelCaptionCentred();

    void TileClicks();
};

void TToolkitTest::ImageWrapsRgbRows() {
    const auto decoded = Fixture("baseline.jpg").Image();
    const QImage image = ToQImage(decoded);
    QCOMPARE(image.size(), QSize(37, 23));
    QCOMPARE(image.format(), QImage::Format_RGB888);
    // Equal addresses show that the QImage wraps the decoder's buffer and does not copy it. The
    // two opposite corners of the 37 x 23 picture are then read through that wrap.
    QCOMPARE(image.constBits(), decoded->pixels.data());
    QVERIFY(Near(image.pixelColor(0, 0), kRed));
    QVERIFY(Near(image.pixelColor(36, 22), kYellow));
}

void TToolkitTest::ImageWrapsGreyRowsWithPalette() {
    const auto decoded = Fixture("gray.jpg").Image();
    QCOMPARE(decoded->format, TImage::TFormat::Indexed8);
    const QImage image = ToQImage(decoded);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.constBits(), decoded->pixels.data());
    QCOMPARE(image.colorTable().size(), static_cast<qsizetype>(decoded->palette.size()));
    // The grey tone is reached in two steps: pixelIndex reads the byte, and pixel looks it up in
    // the colour table, which must agree with the decoder's palette at that index. The two samples
    // in row 3 pin the direction of the scale: near black at x = 0, near white at x = 254.
    const int index = image.pixelIndex(254, 3);
    QCOMPARE(image.pixel(254, 3), decoded->palette[index]);
    QVERIFY(qGray(image.pixel(254, 3)) > 240);
    QVERIFY(qGray(image.pixel(0, 3)) < 15);
}

// The QImage holds the decoded pixels alive by itself (a dangling wrap shows under ASan).
void TToolkitTest::ImageOutlivesPicture() {
    QImage image;
    {
        const TPicture picture = Fixture("baseline.jpg");
        // picture is destroyed at the end of this block, before any pixel is read through the
        // QImage.
        image = ToQImage(picture.Image());
    }
    QImage copy = image;
    // copy shares its data with image, so dropping image must not release the buffer while copy
    // still uses it. The deep copy() below then reads the whole of it.
    image = QImage();
    QVERIFY(Near(copy.pixelColor(0, 0), kRed));
    QVERIFY(Near(copy.copy().pixelColor(36, 22), kYellow));
}

// A null pointer is an accepted argument and gives a null QImage.
void TToolkitTest::NullImage() { QVERIFY(ToQImage(nullptr).isNull()); }

// The rows pin the rule to the last character's place in the character order: a stop is added only
// when that character comes after the full stop, 0x2E. So a hyphen (0x2D) and a double quote
// (0x22) leave the text alone, while a slash (0x2F), digits and letters get a stop. Empty text
// stays empty.
void TToolkitTest::FullStop_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a letter") << "Division by zero"
                              << "Division by zero.";
    QTest::newRow("a full stop") << "Done."
                                 << "Done.";
    QTest::newRow("an exclamation mark") << "Файл не найден!"
                                         << "Файл не найден!";
    QTest::newRow("a closing quote, before the stop") << "'x\""
                                                      << "'x\"";
    QTest::newRow("a hyphen, just before the stop") << "a-"
                                                    << "a-";
    QTest::newRow("a slash, just after the stop") << "a/"
                                                  << "a/.";
    QTest::newRow("a digit") << "JPEG error #53"
                             << "JPEG error #53.";
    QTest::newRow("a Cyrillic letter") << "ошибка"
                                       << "ошибка.";
    QTest::newRow("empty") << ""
                           << "";
}

void TToolkitTest::FullStop() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(TErrorBox::WithFullStop(text), shown);
}

// The directory is dropped, the name is cut at its first full stop, and the letters after the
// first are lowered. The first letter keeps its case, so "tikvara" is not capitalised. A name that
// begins with a full stop is cut at once and leaves an empty title.
void TToolkitTest::ProgramTitle_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("the program") << "/usr/bin/tikvara"
                                 << "tikvara";
    QTest::newRow("upper case after the first") << "/opt/TIKVARA"
                                                << "Tikvara";
    QTest::newRow("cut at the first full stop") << "./Tik.Vara.exe"
                                                << "Tik";
    QTest::newRow("Cyrillic") << "/x/ТИКВАРА"
                              << "Тиквара";
    QTest::newRow("a name that starts with a full stop") << "/x/.hidden"
                                                         << "";
}

void TToolkitTest::ProgramTitle() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(TErrorBox::ProgramTitle(file), title);
}

// Guard must let nothing escape: a std::exception is reported with its own message plus a full
// stop, anything else with a fixed text. The third call throws nothing, so it runs to its end and
// the log stays at two entries. An entry pairs the box's title with its text.
void TToolkitTest::GuardShowsErrors() {
    TErrorLog log;
    bool after = false;
    TErrorBox::Guard([] { throw std::runtime_error("Integer overflow"); });
    TErrorBox::Guard([] { throw TUnknownFailure(); });
    TErrorBox::Guard([&] { after = true; });
    QVERIFY(after);
    QCOMPARE(log.entries.size(), 2);
    QCOMPARE(log.entries[0].first, QStringLiteral("toolkit_tests"));
    QCOMPARE(log.entries[0].second, QStringLiteral("Integer overflow."));
    QCOMPARE(log.entries[1].second, QStringLiteral("Unexpected error."));
}

void TToolkitTest::StandardBox() {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption, text;
    QList<QAbstractButton*> buttons;
    QMessageBox::StandardButton okRole = QMessageBox::NoButton;
    Qt::WindowModality modality = Qt::NonModal;
    // The box is examined in this callback, while it is open, and the click at its end closes it
    // so that the test can go on. Of the button pointers only their count is used afterwards,
    // since the buttons need not outlive the box; that is why the role is looked up here.
    TBoxAnswerer answerer([&](QMessageBox& box) {
        modality = box.windowModality();
        icon = box.icon();
        caption = box.windowTitle();
        text = box.text();
        buttons = box.buttons();
        okRole = box.standardButton(buttons.value(0));
        buttons.value(0)->click();
    });
    TErrorBox::Show(QStringLiteral("Cannot open file \"/x/1.jpg\". No such file or directory"));
    QVERIFY(answerer.Seen());
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(caption, QStringLiteral("toolkit_tests"));
    QCOMPARE(text, QStringLiteral("Cannot open file \"/x/1.jpg\". No such file or directory."));
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(okRole, QMessageBox::Ok);
}

// The points are in the cell's own coordinates, and kGround as the colour means that the cell
// paints nothing there.
void TToolkitTest::CellPlacement_data() {
    QTest::addColumn<int>("placement");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");
    const int topLeft = int(TPictureCell::TPlacement::TopLeft);
    const int centred = int(TPictureCell::TPlacement::Centred);
    const int stretched = int(TPictureCell::TPlacement::Stretched);
    // The 37 x 23 fixture is red in its top-left 16 x 16 and yellow from (16, 16) on.
    QTest::newRow("at the corner") << topLeft << QSize(41, 41) << QPoint(0, 0) << kRed;
    QTest::newRow("at natural size") << topLeft << QSize(41, 41) << QPoint(36, 22) << kYellow;
    QTest::newRow("nothing beyond the picture")
        << topLeft << QSize(41, 41) << QPoint(37, 5) << kGround;
    // The cell covers x = 0 to 19, so (20, 5) lies just outside it, although the picture, 37
    // pixels wide, would reach that far.
    QTest::newRow("cut off at the cell's edge")
        << topLeft << QSize(20, 10) << QPoint(20, 5) << kGround;
    QTest::newRow("centred: offset (41 - 37) / 2, (41 - 23) / 2")
        << centred << QSize(41, 41) << QPoint(2, 9) << kRed;
    QTest::newRow("centred: nothing left of the offset")
        << centred << QSize(41, 41) << QPoint(1, 9) << kGround;
    QTest::newRow("centred: nothing above the offset")
        << centred << QSize(41, 41) << QPoint(2, 8) << kGround;
    // With the offset of (2, 9), the picture's last pixel (36, 22) lands at (38, 31).
    QTest::newRow("centred: the far corner")
        << centred << QSize(41, 41) << QPoint(38, 31) << kYellow;
    QTest::newRow("stretched: the corner") << stretched << QSize(74, 46) << QPoint(0, 0) << kRed;
    QTest::newRow("stretched: the far corner")
        << stretched << QSize(74, 46) << QPoint(73, 45) << kYellow;
    // 74 x 46 doubles the picture both ways, so the red 16 x 16 becomes 32 x 32. (20, 20) is
    // inside that, while at natural size it would be yellow.
    QTest::newRow("stretched: twice the red field")
        << stretched << QSize(74, 46) << QPoint(20, 20) << kRed;
}

void TToolkitTest::CellPlacement() {
    QFETCH(int, placement);
    QFETCH(QSize, size);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    TGround ground;
    TPictureCell cell(&ground, TPictureCell::TPlacement(placement));
    cell.setGeometry(QRect(QPoint(50, 50), size));
    cell.SetPicture(Fixture("baseline.jpg"));
    // Adding the cell's own corner turns the point from cell into ground coordinates.
    const QColor actual = PixelAt(ground, point + QPoint(50, 50));
    QVERIFY2(Near(actual, colour), qPrintable(actual.name()));
}

void TToolkitTest::CellOverBackdrop_data() {
    QTest::addColumn<bool>("backdropPicture");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour"); // invalid: what the backdrop itself paints there
    // The cell stands at (20, 0) on the backdrop, which stretches the 37 x 23 fixture to 74 x 46:
    // its fields meet at x = 32, y = 32. The cell shows the fixture itself, up to (36, 22).
    QTest::newRow("the picture where it reaches") << true << QPoint(5, 20) << kBlue;
    QTest::newRow("right of the picture") << true << QPoint(38, 5) << QColor();
    // With the cell's offset of (20, 0), this point is (31, 27) on the backdrop and the next row's
    // is (32, 27), on either side of the seam at x = 32. An offset wrong by a single pixel changes
    // the colour in one of them.
    QTest::newRow("below the picture, the backdrop's last red column")
        << true << QPoint(11, 27) << QColor();
    QTest::newRow("below the picture, the backdrop's first green column")
        << true << QPoint(12, 27) << QColor();
    QTest::newRow("the far corner") << true << QPoint(40, 40) << QColor();
    QTest::newRow("a backdrop without a picture: its window colour")
        << false << QPoint(38, 5) << QColor(90, 60, 150);
}

void TToolkitTest::CellOverBackdrop() {
    QFETCH(bool, backdropPicture);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    TGround ground;
    TPictureCell backdrop(&ground, TPictureCell::TPlacement::Stretched);
    backdrop.setGeometry(10, 10, 74, 46);
    if (backdropPicture) {
        backdrop.SetPicture(Fixture("baseline.jpg"));
    } else {
        QPalette colours = backdrop.palette();
        // Without a picture the backdrop should show its Window colour, so it gets one that is
        // unlike both kGround and the fixture's fields.
        colours.setColor(QPalette::Window, QColor(90, 60, 150));
        backdrop.setPalette(colours);
    }
    TPictureCell cell(&ground, TPictureCell::TPlacement::TopLeft);
    cell.setGeometry(30, 10, 41, 41);
    cell.SetPicture(Fixture("baseline.jpg"));
    cell.SetBackdrop(&backdrop);
    const QColor actual = PixelAt(ground, cell.pos() + point);
    if (colour.isValid()) {
        QVERIFY2(Near(actual, colour), qPrintable(actual.name()));
    } else {
        // The expected colour is read from the backdrop rendered by itself, at the same spot: the
        // cell's (30, 10) less the backdrop's (10, 10) gives (20, 0), to which the point is added.
        // The match is exact, as both should come from the same stretched picture.
        QCOMPARE(actual.name(), PixelAt(backdrop, cell.pos() - backdrop.pos() + point).name());
    }
}

// A cell in front of a backdrop is repainted alone, with nothing under it, and so it must be
// repainted whenever the backdrop's picture changes under it.
void TToolkitTest::CellsInFrontFollowTheirBackdrop() {
    TGround ground;
    TPictureCell backdrop(&ground, TPictureCell::TPlacement::Stretched);
    backdrop.setGeometry(10, 10, 74, 46);
    backdrop.SetPicture(Fixture("baseline.jpg"));
    TPictureCell cell(&ground, TPictureCell::TPlacement::TopLeft);
    cell.setGeometry(30, 10, 41, 41);
    cell.SetPicture(Fixture("baseline.jpg"));
    cell.SetBackdrop(&backdrop);
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    // Set up only once the window is exposed, so that painting done for the first showing stays
    // out of the counts.
    TPaintCounter painted{&backdrop, &cell};

    cell.SetPicture(Fixture("progressive.jpg"));
    QTRY_COMPARE(painted.Of(&cell), 1);
    // The cell's repaint has been waited for by now, so 0 shows that the backdrop was not
    // repainted along with it.
    QCOMPARE(painted.Of(&backdrop), 0);

    painted.Reset();
    // This changes how the picture is stretched under the cell, though the cell keeps its own size
    // and place, so its repaint has to be brought about by the backdrop.
    backdrop.resize(80, 50);
    QTRY_COMPARE(painted.Of(&cell), 1);

    painted.Reset();
    // Red above y = 32 and blue below, stretched to 80 x 50: red right of the cell's picture.
    backdrop.SetPicture(Fixture("cut-data.jpg"));
    QTRY_COMPARE(painted.Of(&cell), 1);
    // This is (58, 5) on the backdrop, where the old picture would be green; red shows that the
    // cell paints the new one.
    const QColor uncovered = PixelAt(ground, cell.pos() + QPoint(38, 5));
    QVERIFY2(Near(uncovered, kRed), qPrintable(uncovered.name()));
}

// A sunken frame is dark at the top and left and light at the right and bottom, a raised one the
// reverse. Hence the expected shadow equals sunken in the first three rows and its negation in the
// last two.
void TToolkitTest::BevelLines_data() {
    QTest::addColumn<bool>("sunken");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("shadow");
    for (bool sunken : {true, false}) {
        const char* kind = sunken ? "sunken" : "raised";
        QTest::addRow("%s top", kind) << sunken << QPoint(5, 0) << sunken;
        QTest::addRow("%s left", kind) << sunken << QPoint(0, 4) << sunken;
        QTest::addRow("%s top-left corner", kind) << sunken << QPoint(0, 0) << sunken;
        QTest::addRow("%s right", kind) << sunken << QPoint(9, 4) << !sunken;
        QTest::addRow("%s bottom", kind) << sunken << QPoint(5, 7) << !sunken;
    }
}

// A 10 x 8 frame: its lines at x = 0 and 9, y = 0 and 7; everything inside shows through.
void TToolkitTest::BevelLines() {
    QFETCH(bool, sunken);
    QFETCH(QPoint, point);
    QFETCH(bool, shadow);
    TGround ground;
    TBevel bevel(&ground, sunken ? TBevel::TStyle::Sunken : TBevel::TStyle::Raised);
    bevel.setGeometry(20, 30, 10, 8);
    const QPalette& colours = bevel.palette();
    const QColor line = colours.color(shadow ? QPalette::Dark : QPalette::Light);
    QCOMPARE(PixelAt(ground, point + QPoint(20, 30)).name(), line.name());
    // (25, 34) is (5, 4) within the frame, clear of its four lines.
    QCOMPARE(PixelAt(ground, QPoint(25, 34)).name(), kGround.name());
    // The frame's rectangle includes the area it surrounds, so mouse events have to pass through
    // to what lies there.
    QVERIFY(bevel.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The points are for a 60 x 40 panel, whose last column is 59 and last row 39. The double sunken
// edge is six pixels wide: its left side runs from x = 0 to 5, the innermost line on the right is
// at 59 - 5 = 54, and the fill starts at x = 6.
void TToolkitTest::PanelEdges_data() {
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

void TToolkitTest::PanelEdges() {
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

// Judges the drawn ink, not font metrics: none before there is a caption, then ink around the
// middle of 137 x 25, about (68, 12), and none again once the caption is emptied. The tolerances
// leave room for glyphs whose ink does not fill their advance or the line's height.
void TToolkitTest::PanelCaptionCentred() {
    TCaptionPanel panel(nullptr);
    panel.resize(137, 25);
    panel.SetColour(Qt::white);
    panel.SetTextColour(QColor(255, 0, 255));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    // TextBounds looks for pure magenta, so the glyphs must have no blended edges.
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

// Events go in through the window, as the platform delivers them, so Qt makes its own
// double-click out of two quick presses.
void TToolkitTest::TileClicks() {
    TGround ground;
    TTile tile(&ground);
    tile.setGeometry(10, 10, 41, 41);
    int clicks = 0;
    tile.OnClick([&] { ++clicks; });
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    QWindow* window = ground.windowHandle();
    QCOMPARE(tile.cursor().shape(), Qt::PointingHandCursor);

    // The tile spans 10 to 50 both ways, so (30, 30) is on it and (120, 120) is bare ground.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(clicks, 1);

    // A click needs both ends on the tile: pressing there and letting go elsewhere does not count,
    // nor does the reverse below. The delay of 1000 ms keeps a press from being paired with an
    // earlier one as a double-click.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(30, 30), 1000);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(120, 120));
    QCOMPARE(clicks, 1);

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(120, 120), 1000);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(clicks, 1);

    QTest::mouseClick(window, Qt::RightButton, {}, QPoint(30, 30), 1000);
    QCOMPARE(clicks, 1);

    // From 1 to 2: a double-click counts once, although it holds two presses.
    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(30, 30), 1000);
    QCOMPARE(clicks, 2);

    // After the pause a single click counts again, so the double-click leaves no state behind that
    // would swallow it.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(30, 30), 1000);
    QCOMPARE(clicks, 3);
}

QTEST_MAIN(TToolkitTest)
#include "ToolkitTest.moc"
