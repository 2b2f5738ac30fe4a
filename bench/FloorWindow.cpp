// The least a Qt 6 Widgets program of Tikvara's shape can do at start-up: one window with a
// 7-item menu bar and 60 plain child widgets at fixed places, gone after its first paint. The
// start-up benchmark runs it beside the program to measure what no Qt program can beat.
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

class TQuitAfterPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !quitting) {
            quitting = true;
            // Quit from the loop, so that this paint reaches the screen first.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool quitting = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Floor");
    window.setFixedSize(804, 467 + 22);

    auto* menuBar = new QMenuBar(&window);
    menuBar->setGeometry(0, 0, 804, 22);
    const char* menus[] = {"Сложение", "Вычитание", "Умножение", "Деление"};
    for (const char* caption : menus) {
        QMenu* menu = menuBar->addMenu(QString::fromUtf8(caption));
        for (const char* level : {"&1 уровень", "&2 уровень", "&3 уровень"}) {
            menu->addAction(QString::fromUtf8(level));
        }
    }
    for (const char* caption : {"Старт", "О программе", "Выход"}) {
        menuBar->addAction(QString::fromUtf8(caption));
    }

    // 48 cells, 10 panels, a button and a progress bar: 60 children besides the menu bar.
    for (int i = 0; i < 48; ++i) {
        auto* cell = new QFrame(&window);
        cell->setFrameShape(QFrame::Box);
        cell->setGeometry(16 + 48 * (i % 16), 40 + 48 * (i / 16), 41, 41);
    }
    for (int i = 0; i < 10; ++i) {
        auto* panel = new QLabel(QString::fromUtf8("Панель %1").arg(i), &window);
        panel->setFrameShape(QFrame::Panel);
        panel->setAlignment(Qt::AlignCenter);
        panel->setGeometry(16 + 78 * i, 200, 74, 33);
    }
    auto* button = new QPushButton("Ok", &window);
    button->setGeometry(656, 350, 75, 25);
    auto* bar = new QProgressBar(&window);
    bar->setGeometry(48, 300, 150, 14);
    bar->setValue(40);

    TQuitAfterPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    return app.exec();
}
