/*
 * Builds the pair of windows for the tests and drives them as a user would, with clicks on the
 * menu bar and tiles. CellRect is the common map from a cell's number to its place, used both for
 * clicking and for reading colours. Open must come before the other methods, as they go through
 * form3.
 */
#include "WorkWindowFixture.h"

#include "BuiltInPictures.h"
#include "CaptionPanel.h"
#include "qtshared/QtImage.h"
#include "tests/qtshared/Probes.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

QColor SquareColour() { return ToQImage(SquarePicture().Image()).pixelColor(10, 10); }

QRect CellRect(int cell) {
    // Cell 18 has index 5, so column 1 and row 1 of the middle board: (360, 152).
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
    // A number above 48 is not on the board and gives a null rectangle.
    return {};
}

void TWorkWindowFixture::Open() {
    folder = std::make_unique<TTempFolder>();
    form1 = std::make_unique<TForm1>();
    // The timeline is the title window's test; here the work window is shown at once.
    form1->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    form3 = std::make_unique<TForm3>(*form1);
    form1->SetWorkWindow(form3.get());
    form3->show();
    QVERIFY(QTest::qWaitForWindowExposed(form3.get()));
}

void TWorkWindowFixture::Close() {
    // Reverse order of creation: form3 was built on form1, and the folder goes last.
    form3.reset();
    form1.reset();
    folder.reset();
}

QMenu* TWorkWindowFixture::OpenMenu(int operation) {
    QMenu* menu = Find<QMenu>(QStringLiteral("N%1").arg(operation));
    QMenuBar* bar = form3->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // A drop-down that stays shut only logs a warning; the menu is returned all the same.
    if (!QTest::qWaitFor([&] { return menu->isVisible(); })) {
        qWarning("drop-down N%d did not open", operation);
    }
    return menu;
}

void TWorkWindowFixture::ChooseFromBar(const QString& name) {
    QMenuBar* bar = form3->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(Find<QAction>(name)).center());
}

void TWorkWindowFixture::ClickTile(int cell) {
    const QPoint centre = Client()->mapTo(form3.get(), CellRect(cell).center());
    // Sent to the native window, so Qt itself finds the widget under the point. The 600 ms wait
    // keeps quick taps from merging into a double click.
    QTest::mouseClick(form3->windowHandle(), Qt::LeftButton, {}, centre, 600);
}

TCaptionPanel* TWorkWindowFixture::Panel(int number) const {
    return Find<TCaptionPanel>(QStringLiteral("Panel%1").arg(number));
}

QColor TWorkWindowFixture::CellColour(int cell) const {
    return PixelAt(*Client(), CellRect(cell).topLeft() + QPoint(3, 3));
}

void TWorkWindowFixture::StartAddition() {
    form3->N1Click(QStringLiteral("Сложение"));
    form3->N11Click(QStringLiteral("&1 уровень"));
    form3->N5Click();
}
