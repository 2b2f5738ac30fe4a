// The least a Qt program can do on an X server for an Ok press and for a tap: a window of the
// work window's size whose every mouse release does the floor's work (TAnswerFloor) and repaints
// only the cells that it changed, in one update. A release on the left half is an Ok press, on
// the right half a tap. Runs in the data folder that it is given, until it is closed.
#include "FloorWork.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr int kQuestions = 400;

// Where the work window places cell i (0..47): the two operand boards, then the answer tiles.
QPoint CellPlace(int i) {
    if (i < 24) {
        const int index = i % 12;
        return {(i < 12 ? 16 : 312) + 48 * (index % 4), 104 + 48 * (index / 4)};
    }
    return {600 + 48 * ((i - 24) % 4), 24 + 48 * ((i - 24) / 4)};
}

class TFloorWindow : public QWidget {
public:
    TFloorWindow(int width, int height) {
        setWindowTitle(QStringLiteral("Floor"));
        setFixedSize(width, height);
        setAttribute(Qt::WA_OpaquePaintEvent);
        floor.Press(kQuestions);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QRegion changed;
        if (event->position().x() < width() / 2) {
            ok = floor.Press(presses++ % kQuestions + 1) && ok;
            for (int i = 0; i < TAnswerFloor::kChangedCells; ++i) {
                changed += Cell(i);
            }
            tapped = 0;
        } else {
            ok = floor.Tap(presses % kQuestions + 1) && ok;
            changed = Cell(24 + tapped++ % 24);
        }
        update(changed);
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        if (first) {
            painter.fillRect(rect(), Qt::gray);
            first = false;
        }
        for (int i = 0; i < TAnswerFloor::kChangedCells; ++i) {
            if (event->region().intersects(Cell(i))) {
                const bool tile = i >= 24 && i - 24 < tapped;
                painter.drawImage(CellPlace(i), tile ? floor.Question() : floor.CellImage(i),
                                  QRect(0, 0, TAnswerFloor::kCellSize, TAnswerFloor::kCellSize));
            }
        }
    }

private:
    static QRect Cell(int i) {
        return {CellPlace(i), QSize(TAnswerFloor::kCellSize, TAnswerFloor::kCellSize)};
    }

    TAnswerFloor floor;
    int presses = 0;
    int tapped = 0;
    bool first = true;

public:
    bool ok = true;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: floor-onx FOLDER WIDTH HEIGHT\n";
        return 2;
    }
    // In the data folder, as the program runs, so that the pictures are opened by the same names.
    std::filesystem::current_path(argv[1]);
    TFloorWindow window(std::stoi(argv[2]), std::stoi(argv[3]));
    // At the left of the screen, clear of the work window in its middle: a window partly covered
    // is neither drawn nor read whole.
    window.move(0, 0);
    window.show();
    const int status = application.exec();
    if (!window.ok) {
        std::cerr << "the floor could not load its pictures\n";
        return 1;
    }
    return status;
}
