#include "Unit3.h"

#include "Accelerators.h"
#include "Bevel.h"
#include "BuiltInPictures.h"
#include "CaptionPanel.h"
#include "Centring.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "PictureCell.h"
#include "Tile.h"
#include "Unit1.h"
#include "quiz/Quiz.h"
#include "quiz/Texts.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>

#include <stdexcept>

namespace {

constexpr QSize kClientSize(804, 467);
constexpr int kCellSize = 41;
constexpr int kCellPitch = 48;

// The answer board's cell numbers by row and column, as its tiles were laid out.
constexpr int kAnswerCells[6][4] = {
    {25, 26, 27, 28}, {32, 31, 30, 29}, {33, 34, 35, 36},
    {38, 39, 40, 41}, {44, 43, 37, 42}, {45, 46, 47, 48},
};

QPoint CellPlace(int cell) {
    if (cell <= 24) {
        const int index = (cell - 1) % 12;
        const int left = cell <= 12 ? 16 : 312;
        return {left + kCellPitch * (index % 4), 104 + kCellPitch * (index / 4)};
    }
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (kAnswerCells[row][column] == cell) {
                return {600 + kCellPitch * column, 24 + kCellPitch * row};
            }
        }
    }
    throw std::out_of_range("no cell " + std::to_string(cell));
}

struct TPanelDesign {
    int number;
    QRect place;
    const char* caption;
    QColor colour; // invalid: the button face
    QFont font;
    QColor textColour; // invalid: the window text
};

bool ExitQuestion() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"),
                    QStringLiteral("Желаешь выйти из программы?"));
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace

TForm3::TForm3(TForm1& titleWindow) : titleWindow(titleWindow) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Тиквара"));
    setWindowIcon(LeafIcon());
    // Title and frame only: no caption buttons and no window menu, where the manager obeys.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    BuildControls(client);
    BuildMenu();
    resize(kClientSize + QSize(0, menuBar()->sizeHint().height()));
    new TCentring(*this);
    quiz = std::make_unique<TQuiz>(*this);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // Without leave to interact there is no one to ask, and the session ends regardless.
        if (manager.allowsInteraction()) {
            if (!QueryEndSession()) {
                manager.cancel();
            }
            manager.release();
        }
    });
}

TForm3::~TForm3() = default;

void TForm3::BuildControls(QWidget* client) {
    auto* background = new TPictureCell(client, TPictureCell::TPlacement::Stretched);
    background->setObjectName(QStringLiteral("Image49"));
    background->SetPicture(BackgroundPicture());
    // The background alone follows the client area; everything else keeps its place.
    auto* layout = new QGridLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(background, 0, 0);

    const QRect boardFrames[] = {{8, 96, 201, 153}, {304, 96, 201, 153}, {592, 16, 201, 297}};
    for (int i = 0; i < 3; ++i) {
        auto* bevel = new TBevel(client, TBevel::TStyle::Sunken);
        bevel->setObjectName(QStringLiteral("Bevel%1").arg(i + 1));
        bevel->setGeometry(boardFrames[i]);
    }
    for (int cell = 1; cell <= 48; ++cell) {
        auto* bevel = new TBevel(client, TBevel::TStyle::Raised);
        bevel->setObjectName(QStringLiteral("Bevel%1").arg(cell + 3));
        bevel->setGeometry(QRect(CellPlace(cell) - QPoint(1, 1), QSize(43, 43)));
    }
    for (int cell = 1; cell <= 48; ++cell) {
        TPictureCell* picture;
        if (cell >= 25) {
            auto* tile = new TTile(client);
            tile->OnClick([this, cell] { Image26Click(cell); });
            picture = tile;
        } else {
            picture = new TPictureCell(client, cell == 1 ? TPictureCell::TPlacement::Centred
                                                         : TPictureCell::TPlacement::TopLeft);
        }
        picture->setObjectName(QStringLiteral("Image%1").arg(cell));
        picture->setAccessibleName(picture->objectName());
        picture->setGeometry(QRect(CellPlace(cell), QSize(kCellSize, kCellSize)));
        picture->SetPicture(SquarePicture());
        // Nothing but the background lies under a cell: its frame's lines run just outside it.
        picture->SetBackdrop(background);
        cells[cell] = picture;
    }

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
        if (design.colour.isValid()) {
            panel->SetColour(design.colour);
        }
        if (design.textColour.isValid()) {
            panel->SetTextColour(design.textColour);
        }
        panel->SetCaption(QString::fromUtf8(design.caption));
        panels[design.number] = panel;
    }

    auto* heading = new QLabel(QStringLiteral("Твоя оценка"), panels[1]);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setFont(MsSansSerifFont(13, true));
    QPalette headingColours = heading->palette();
    headingColours.setColor(QPalette::WindowText, QColor(110, 110, 110));
    heading->setPalette(headingColours);
    heading->move(38, 8);
    heading->adjustSize();

    BitBtn1 = new QPushButton(QStringLiteral("Ok"), client);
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
            GiveAccelerators(menu->actions());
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

void TForm3::N1Click(const QString& caption) {
    TErrorBox::Guard([&] { quiz->SelectOperation(caption.toStdString()); });
}

void TForm3::N11Click(const QString& caption) {
    TErrorBox::Guard([&] { quiz->SelectLevel(caption.toStdString()); });
}

void TForm3::N5Click() {
    TErrorBox::Guard([&] { quiz->Start(); });
}

void TForm3::N6Click() {
    TErrorBox::Guard([&] { titleWindow.ShowAbout(); });
}

void TForm3::N7Click() {
    TErrorBox::Guard([&] { titleWindow.close(); });
}

void TForm3::Image26Click(int cell) {
    TErrorBox::Guard([&] { quiz->TapTile(cell); });
}

void TForm3::BitBtn1Click() {
    TErrorBox::Guard([&] { quiz->Answer(); });
}

void TForm3::FormCloseQuery() {
    TErrorBox::Guard([&] {
        if (ExitQuestion()) {
            titleWindow.close();
        }
    });
}

bool TForm3::QueryEndSession() {
    bool agreed = true;
    TErrorBox::Guard([&] {
        if (isVisible()) {
            agreed = ExitQuestion();
            if (agreed) {
                titleWindow.close();
            }
        }
    });
    return agreed;
}

// The work window itself never closes: Yes ends the program by closing the main window.
void TForm3::closeEvent(QCloseEvent* event) {
    event->ignore();
    FormCloseQuery();
}

void TForm3::SetPanelText(TPanel panel, const std::string& text) {
    panels.at(static_cast<std::size_t>(panel))->SetCaption(QString::fromStdString(text));
}

void TForm3::SetOkEnabled(bool enabled) { BitBtn1->setEnabled(enabled); }

bool TForm3::IsOkEnabled() const { return BitBtn1->isEnabled(); }

void TForm3::EnableStart() { N5->setEnabled(true); }

void TForm3::LoadCellPicture(int cell, const std::string& path) {
    if (cell < 1 || cell > 48) {
        throw std::out_of_range("no cell " + std::to_string(cell));
    }
    cells[cell]->SetPicture(TPicture::Load(path));
    // Read by assistive technology; the built-in square, never from a file, leaves it empty.
    // Qt announces every setting as a change, and looks up the cell's accessible interface to
    // do so even when no assistive technology listens: an unchanged path is not set again.
    const QString description = QString::fromStdString(path);
    if (cells[cell]->accessibleDescription() != description) {
        cells[cell]->setAccessibleDescription(description);
    }
}
