#include "Unit1.h"

#include "BeforeFirstPaint.h"
#include "BuiltInPictures.h"
#include "Centring.h"
#include "Fonts.h"
#include "FrameHints.h"
#include "PictureCell.h"
#include "qtshared/ErrorBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>

#include <iterator>

namespace {

constexpr int kClientWidth = 246;
constexpr int kClientHeight = 159;

struct TLabelDesign {
    const char* name;
    int top;
    const char* text;
    int pixels;
    bool bold;
    QColor colour;
};

const TLabelDesign kLabels[] = {
    {"Label1", 8, "Учебная мастерская «Пилвоно»", 11, false, QColor(128, 128, 128)},
    {"Label2", 24, "г. Лесоград", 11, false, QColor(128, 128, 128)},
    {"Label5", 48, "\"Тиквара\"", 13, true, QColor(128, 0, 128)},
    {"Label6", 63, "для дошкольников и школьников", 11, false, QColor(128, 0, 128)},
    {"Label7", 98, "Наш сайт: pilvono.example.org", 11, false, QColor(255, 255, 255)},
    {"Label3", 114, "Автор: Мира Лесникова", 11, false, QColor(192, 192, 192)},
    {"Label4", 130, "Руководитель: Тихонов В. П.", 11, false, QColor(192, 192, 192)},
};

} // namespace

TForm1::TForm1() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pilvono v2.0"));
    setWindowIcon(LeafIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(kClientWidth, kClientHeight);

    Image1 = new TPictureCell(this, TPictureCell::TPlacement::Stretched);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetPicture(SquarePicture());
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1, 0, 0);

    for (const TLabelDesign& design : kLabels) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(design.name));
        label->setFont(MsSansSerifFont(design.pixels, design.bold));
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, design.colour);
        label->setPalette(colours);
        labels.append(label);
    }

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(48, 79, 150, 14);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // Until the window has been asked for, its parts stay hidden and its labels empty: the first
    // text measured sets up the font database, and the first part shown or text set connects
    // to the accessibility bus, either of which takes longer than the rest of the window's
    // making. Both are done while the window manager frames the window, before it is drawn.
    for (QWidget* part : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        part->hide();
    }
    new TBeforeFirstPaint(*this, [this] { TErrorBox::Guard([this] { FillWindow(); }); });

    new TCentring(*this);
    new TFrameHints(*this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* window) { TErrorBox::Guard([&] { FocusMoved(window); }); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, [this] { TErrorBox::Guard([&] { Timer1Timer(); }); });
    Timer1->start();
}

void TForm1::FillWindow() {
    for (std::size_t i = 0; i < std::size(kLabels); ++i) {
        QLabel* label = labels[static_cast<qsizetype>(i)];
        label->setText(QString::fromUtf8(kLabels[i].text));
        label->adjustSize();
        label->move((kClientWidth - label->width()) / 2, kLabels[i].top);
    }
    for (QWidget* part : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        part->show();
    }
    // Shown, the picture is placed by the layout at once rather than at the next turn of the
    // event loop, which may come after the first drawing.
    layout()->activate();
}

void TForm1::ShowAbout() {
    if (isVisible()) {
        return;
    }
    show();
    raise();
    activateWindow();
}

void TForm1::Timer1Timer() {
    SplashProgress += 10;
    if (SplashProgress == 110) {
        Timer1->stop();
        hide();
        // Hidden unless the About box is asked for, the window lets go of its picture stretched
        // to its size rather than hold it beside the work window's for the whole run: set
        // again, the picture is stretched anew at its next paint.
        Image1->SetPicture(SquarePicture());
        if (workWindow) {
            workWindow->show();
        }
        return;
    }
    ProgressBar1->setValue(SplashProgress);
}

void TForm1::FormActivate() { SplashProgress = 0; }

// Only a move of the program's focus to this window from another of its windows activates it:
// coming back from another program does not.
void TForm1::FocusMoved(QWindow* window) {
    // Null means that no window of the program has the focus. Leaving wasActive as it was lets a
    // return to the title window find it still true, so the count is not reset.
    if (!window) {
        return;
    }
    const bool active = window == windowHandle();
    if (active && !wasActive) {
        FormActivate();
    }
    wasActive = active;
}

// The main window has no close check: its closing always ends the program. Qt 6's quit() would
// first ask every window to close, and the work window would ask the exit question.
void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::exit(0);
}
