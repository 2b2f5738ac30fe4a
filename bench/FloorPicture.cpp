// The least a Qt 6 Widgets program can do for the title window's first showing: one bare
// window of the title window's size that paints one picture of that size, made in memory in the
// painter's own format, and quits after its first paint. The start-up benchmark runs it beside
// the program, for the time to its window mapped and for its peak resident memory.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

// The title window's client area.
constexpr int kWidth = 246;
constexpr int kHeight = 159;

class TPictureWindow : public QWidget {
public:
    TPictureWindow() : picture(kWidth, kHeight, QImage::Format_RGB32) {
        setWindowTitle(QStringLiteral("Floor"));
        setFixedSize(kWidth, kHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                row[x] = qRgb(x, y, (x + y) / 2);
            }
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(0, 0, picture);
        if (!quitting) {
            quitting = true;
            // Quit from the loop, so that this paint reaches the screen first.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
    }

private:
    QImage picture;
    bool quitting = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TPictureWindow window;
    window.show();
    return application.exec();
}
