// The work window's design: where every control stands, how it looks and what it is named. Its
// code, the handlers and what the quiz sees through TQuizView, is in Unit3.cpp.
#include "Unit3.h"

#include "Accelerators.h"
#include "Announcer.h"
#include "Bevel.h"
#include "BitBtn.h"
#include "Board.h"
#include "BuiltInPictures.h"
#include "CaptionPanel.h"
#include "Fonts.h"
#include "MenuItemAccessible.h"
#include "PictureCell.h"
#include "Tile.h"
#include "qtshared/ErrorBox.h"
#include "quiz/Boards.h"
#include "quiz/Texts.h"

#include <QAccessible>
#include <QActionGroup>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <array>
#include <stdexcept>
#include <string>

namespace {

// The client area without the menu bar, whose height BuildWindow adds.
constexpr QSize kClientSize(804, 467);
constexpr int kCellPitch = 48;

// The answer board's cell numbers by row and column, as its tiles were laid out.
constexpr int kAnswerGrid[6][4] = {
    {25, 26, 27, 28}, {32, 31, 30, 29}, {33, 34, 35, 36},
    {38, 39, 40, 41}, {44, 43, 37, 42}, {45, 46, 47, 48},
};

constexpr int kAnswerRows = 6;
constexpr int kAnswerColumns = 4;

// An answer tile's column and row.
QPoint AnswerSpot(int cell) {
    for (int row = 0; row < kAnswerRows; ++row) {
        for (int column = 0; column < kAnswerColumns; ++column) {
            if (kAnswerGrid[row][column] == cell) {
                return {column, row};
            }
        }
    }
    throw std::out_of_range("no answer tile " + std::to_string(cell));
}

QPoint CellPlace(int cell) {
    if (cell <= 24) {
        const int index = (cell - 1) % 12;
        const int left = cell <= 12 ? 16 : 312;
        return {left + kCellPitch * (index % 4), 104 + kCellPitch * (index / 4)};
    }
    const QPoint spot = AnswerSpot(cell);
    return {600 + kCellPitch * spot.x(), 24 + kCellPitch * spot.y()};
}

// What a screen reader calls the cell: a child counts the tiles in reading order, and the
// pictures of each operand on its own board.
QString SpokenName(int cell) {
    if (cell >= 25) {
        const QPoint spot = AnswerSpot(cell);
        return QStringLiteral("плитка %1").arg(spot.y() * kAnswerColumns + spot.x() + 1);
    }
    return (cell <= 12 ? QStringLiteral("первое число, картинка %1")
                       : QStringLiteral("второе число, картинка %1"))
        .arg((cell - 1) % 12 + 1);
}

// One row of the panel table. The number serves as the index in panels, as the end of the object
// name and as the choice of edge, so rows may stand in any order.
struct TPanelDesign {
    int number;
    QRect place;
    const char* caption;
    QColor colour; // invalid: the button face
    QFont font;
    QColor textColour; // invalid: the window text
};

} // namespace

void TForm3::BuildWindow() {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Тиквара"));
    setWindowIcon(LeafIcon());
    // Title and frame only: no caption buttons and no window menu, where the manager obeys.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    // Later siblings lie above earlier ones: the background, the frames and cells, the panels.
    BuildBoards(client);
    BuildPanels(client);
    BuildOkButton(client);
    BuildMenu();
    announcer = new TAnnouncer(*this);
    resize(kClientSize + QSize(0, menuBar()->sizeHint().height()));
}

void TForm3::BuildBoards(QWidget* client) {
    auto* background = new TPictureCell(client, TPictureCell::TPlacement::Stretched);
    background->setObjectName(QStringLiteral("Image49"));
    background->SetPicture(BackgroundPicture());
    // The background alone follows the client area; everything else keeps its place.
    auto* layout = new QGridLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(background, 0, 0);

    const QRect boardFrames[] = {{8, 96, 201, 153}, {304, 96, 201, 153}, {592, 16, 201, 297}};
    std::array<TBevel*, 52> bevels{}; // by number 1..51
    for (int i = 0; i < 3; ++i) {
        bevels[i + 1] = new TBevel(client, TBevel::TStyle::Sunken);
        bevels[i + 1]->setObjectName(QStringLiteral("Bevel%1").arg(i + 1));
        bevels[i + 1]->setGeometry(boardFrames[i]);
    }
    for (int cell = 1; cell <= 48; ++cell) {
        auto* bevel = new TBevel(client, TBevel::TStyle::Raised);
        bevel->setObjectName(QStringLiteral("Bevel%1").arg(cell + 3));
        bevel->setGeometry(QRect(CellPlace(cell) - QPoint(1, 1), QSize(43, 43)));
        bevels[cell + 3] = bevel;
    }
    for (int cell = 1; cell <= 48; ++cell) {
        TPictureCell* picture;
        if (cell >= 25) {
            auto* tile = new TTile(client);
            tile->OnClick([this, cell] { Image26Click(cell); });
            tile->OnArrow([this, cell](Qt::Key arrow) { StepFrom(cell, arrow); });
            picture = tile;
        } else {
            picture = new TPictureCell(client, cell == 1 ? TPictureCell::TPlacement::Centred
                                                         : TPictureCell::TPlacement::TopLeft);
        }
        picture->setObjectName(QStringLiteral("Image%1").arg(cell));
        picture->setAccessibleName(SpokenName(cell));
        picture->setGeometry(QRect(CellPlace(cell), QSize(kCellSide, kCellSide)));
        picture->SetPicture(SquarePicture());
        // Nothing but the background lies under a cell: its frame's lines run just outside it.
        picture->SetBackdrop(background);
        cells[cell] = picture;
    }
    // Above the frames and cells that they paint, each over its own frame.
    const int firstCells[] = {1, 13, 25, 49};
    for (int i = 0; i < 3; ++i) {
        auto* board = new TBoard(client, background);
        board->setObjectName(QStringLiteral("Board%1").arg(i + 1));
        board->setGeometry(boardFrames[i]);
        board->AddFrame(bevels[i + 1]);
        for (int cell = firstCells[i]; cell < firstCells[i + 1]; ++cell) {
            board->AddFrame(bevels[cell + 3]);
            board->AddCell(cells[cell]);
        }
    }
}

void TForm3::BuildPanels(QWidget* client) {
    const TPanelDesign designs[] = {
        {4, {165, 2, 185, 33}, "", QColor(0, 128, 255), MsSansSerifFont(13, true), Qt::white},
        {5, {96, 36, 329, 57}, "", QColor(128, 128, 255), ArialFont(43), Qt::black},
        {2, {224, 136, 65, 89}, "", QColor(0, 166, 166), MsSansSerifFont(37), QColor()},
        {3, {517, 136, 65, 89}, "=", QColor(0, 166, 166), MsSansSerifFont(32), QColor()},
        {7,
         {80, 281, 100, 23},
         "Верно ",
         QColor(192, 192, 192),
         MsSansSerifFont(13, true),
         QColor(0, 128, 0)},
        {6, {184, 280, 137, 25}, "", QColor(), MsSansSerifFont(13, true), QColor(255, 0, 255)},
        {8,
         {325, 281, 100, 23},
         "Неверно",
         QColor(192, 192, 192),
         MsSansSerifFont(13, true),
         QColor(128, 0, 128)},
        {1, {168, 312, 169, 145}, "", QColor(), ArialFont(109, true), QColor(255, 0, 128)},
    };
    for (const TPanelDesign& design : designs) {
        auto* panel =
            new TCaptionPanel(client, design.number == 1 ? TCaptionPanel::TEdge::DoubleSunken
                                                         : TCaptionPanel::TEdge::Raised);
        panel->setObjectName(QStringLiteral("Panel%1").arg(design.number));
        panel->setGeometry(design.place);
        panel->setFont(design.font);
        // An invalid colour skips the setter and leaves the panel's own default in force.
        if (design.colour.isValid()) {
            panel->SetColour(design.colour);
        }
        if (design.textColour.isValid()) {
            panel->SetTextColour(design.textColour);
        }
        panel->SetCaption(QString::fromUtf8(design.caption));
        panels[design.number] = panel;
    }

    // A child of panel 1, so it can be made only after the loop has filled panels, and it moves
    // with that panel. Its place counts from the panel's corner: (38, 8) there is (168 + 38, 312 +
    // 8) = (206, 320) in the client area.
    auto* heading = new QLabel(QStringLiteral("Твоя оценка"), panels[1]);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setFont(MsSansSerifFont(13, true));
    QPalette headingColours = heading->palette();
    headingColours.setColor(QPalette::WindowText, QColor(110, 110, 110));
    heading->setPalette(headingColours);
    heading->move(38, 8);
    heading->adjustSize();
}

void TForm3::BuildOkButton(QWidget* client) {
    BitBtn1 = new TBitBtn(QStringLiteral("Ok"), client);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(656, 328, 75, 25);
    BitBtn1->setFont(MsSansSerifFont(13, true));
    BitBtn1->setCursor(Qt::PointingHandCursor);
    // Enter presses a focused push button only when it is an auto-default one.
    BitBtn1->setAutoDefault(true);
    QPalette buttonColours = BitBtn1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        buttonColours.setColor(group, QPalette::ButtonText, QColor(128, 0, 255));
    }
    BitBtn1->setPalette(buttonColours);
    BitBtn1->setEnabled(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm3::BuildMenu() {
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(TMenuItemAccessible::Create), true);
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setNativeMenuBar(false);
    for (int operation = 1; operation <= 4; ++operation) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(kOperationCaptions[operation - 1].data(),
                                                     kOperationCaptions[operation - 1].size()));
        menu->setObjectName(QStringLiteral("N%1").arg(operation));
        menu->menuAction()->setObjectName(menu->objectName());
        for (int level = 1; level <= 3; ++level) {
            QAction* item = menu->addAction(QStringLiteral("%1 уровень").arg(level));
            item->setObjectName(QStringLiteral("N%1%2").arg(level).arg(operation));
            connect(item, &QAction::triggered, this, [this, item] { N11Click(item->text()); });
        }
        GiveAccelerators(menu->actions());
        // Fires for every opening, by mouse, by keyboard and by sliding along the bar, before
        // the items show.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            TErrorBox::Guard([&] { GiveAccelerators(menu->actions()); });
            N1Click(menu->title());
        });
    }
    N5 = bar->addAction(QStringLiteral("Старт"));
    N5->setObjectName(QStringLiteral("N5"));
    N5->setCheckable(true);
    N5->setChecked(true);
    // A checkable item would uncheck itself when chosen; alone in an exclusive group it stays on.
    (new QActionGroup(this))->addAction(N5);
    N5->setEnabled(false);
    connect(N5, &QAction::triggered, this, [this] { N5Click(); });
    QAction* about = bar->addAction(QStringLiteral("О программе"));
    about->setObjectName(QStringLiteral("N6"));
    connect(about, &QAction::triggered, this, [this] { N6Click(); });
    QAction* exit = bar->addAction(QStringLiteral("Выход"));
    exit->setObjectName(QStringLiteral("N7"));
    connect(exit, &QAction::triggered, this, [this] { N7Click(); });
    GiveAccelerators(bar->actions());
}

// Left and Right step through the tiles in reading order, Up and Down by rows; at the board's
// edge the focus stays.
void TForm3::StepFrom(int cell, Qt::Key arrow) {
    const QPoint spot = AnswerSpot(cell);
    int index = spot.y() * kAnswerColumns + spot.x();
    const int steps[] = {-1, 1, -kAnswerColumns, kAnswerColumns};
    const Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    for (int i = 0; i < 4; ++i) {
        if (arrows[i] == arrow) {
            index += steps[i];
        }
    }
    if (index < 0 || index >= kAnswerRows * kAnswerColumns) {
        return;
    }
    cells[kAnswerGrid[index / kAnswerColumns][index % kAnswerColumns]]->setFocus(
        Qt::TabFocusReason);
}

// Tab goes through the tiles in reading order and then to Ok, while it is enabled, Shift+Tab
// back. The tiles take no focus by Qt's own rules, so that a click or the window's coming back
// never focuses one unseen, and the menu bar's keys reach the bar as before: a key goes to the
// focused control first.
bool TForm3::focusNextPrevChild(bool next) {
    QList<QWidget*> order;
    for (const auto& row : kAnswerGrid) {
        for (int cell : row) {
            order.append(cells[cell]);
        }
    }
    if (BitBtn1->isEnabled()) {
        order.append(BitBtn1);
    }
    const qsizetype at = order.indexOf(focusWidget());
    const qsizetype size = order.size();
    const qsizetype to = at < 0 ? (next ? 0 : size - 1) : (at + (next ? 1 : size - 1)) % size;
    order[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
