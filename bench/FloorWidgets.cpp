// The least Qt 6 Widgets program that shows what the program's two windows show at start-up,
// in stock widgets: a title window of its size with its picture, its seven lines in the same
// faces and sizes and a progress bar; then, once that is drawn, a work window of its size with
// the same menu bar, a window-sized picture kept for repainting, 48 small pictures, the
// captions' faces and sizes with a text each, and an Ok button. It quits 300 ms after the work
// window's first paint. The start-up benchmark takes its peak resident memory: what the toolkit
// needs for those windows, beside the bare picture window's.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

QFont Face(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QImage Gradient(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            row[x] = qRgb(x & 255, y & 255, (x + y) / 2 & 255);
        }
    }
    return image;
}

// Paints one picture of its own size, and calls `painted` after its first paint.
class TPicture : public QWidget {
public:
    TPicture(QWidget* parent, QSize size, std::function<void()> painted = {})
        : QWidget(parent), picture(Gradient(size)), painted(std::move(painted)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(0, 0, picture);
        if (painted) {
            QTimer::singleShot(0, this, std::exchange(painted, nullptr));
        }
    }

private:
    QImage picture;
    std::function<void()> painted;
};

void AddLabel(QWidget* parent, const char* text, QFont font, QPoint place) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFont(font);
    label->adjustSize();
    label->move(place);
}

void BuildTitle(QWidget& title, std::function<void()> painted) {
    title.setWindowTitle(QStringLiteral("Widgets"));
    title.setFixedSize(246, 159);
    new TPicture(&title, title.size(), std::move(painted));
    const char* lines[] = {"Учебная мастерская «Пилвоно»",  "г. Лесоград",
                           "для дошкольников и школьников", "Наш сайт: pilvono.example.org",
                           "Автор: Мира Лесникова",         "Руководитель: Тихонов В. П."};
    int top = 8;
    for (const char* line : lines) {
        AddLabel(&title, line, Face(11), {20, top});
        top += 16;
    }
    AddLabel(&title, "\"Тиквара\"", Face(13, true), {80, 48});
    auto* bar = new QProgressBar(&title);
    bar->setGeometry(48, 79, 150, 14);
    bar->setTextVisible(false);
}

void BuildWork(QMainWindow& work, std::function<void()> painted) {
    work.setWindowTitle(QStringLiteral("Widgets work"));
    const char* menus[] = {"Сложение", "Вычитание", "Умножение", "Деление"};
    for (const char* name : menus) {
        QMenu* menu = work.menuBar()->addMenu(QString::fromUtf8(name));
        for (int level = 1; level <= 3; ++level) {
            menu->addAction(QStringLiteral("%1 уровень").arg(level));
        }
    }
    for (const char* item : {"Старт", "О программе", "Выход"}) {
        work.menuBar()->addAction(QString::fromUtf8(item));
    }
    auto* client = new TPicture(&work, {804, 467}, std::move(painted));
    work.setCentralWidget(client);
    for (int cell = 0; cell < 48; ++cell) {
        (new TPicture(client, {41, 41}))->move(10 + cell % 12 * 45, 320 + cell / 12 * 35);
    }
    AddLabel(client, "12+12=", Face(43), {96, 36});
    AddLabel(client, "12", Face(37), {224, 136});
    AddLabel(client, "=", Face(32), {517, 136});
    AddLabel(client, "Верно 1", Face(13, true), {80, 281});
    AddLabel(client, "Неверно 0", Face(13, true), {325, 281});
    AddLabel(client, "Сложение, 1 уровень", Face(13, true), {165, 2});
    AddLabel(client, "12", Face(109, true), {168, 312});
    auto* ok = new QPushButton(QStringLiteral("Ok"), client);
    ok->setFont(Face(13, true));
    ok->setGeometry(656, 328, 75, 25);
    work.resize(client->size() + QSize(0, work.menuBar()->sizeHint().height()));
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget title;
    QMainWindow work;
    BuildTitle(title, [&] {
        BuildWork(work, [] { QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(0); }); });
        title.hide();
        work.show();
    });
    title.show();
    return application.exec();
}
