/*
 * Builds both windows in a data folder and drives them by sending events straight to their
 * widgets. The constructor looks up the cells, boards and Ok button once; clicks and key taps then
 * run the handlers synchronously, and Repaint delivers what they posted. While counting is on, an
 * event filter adds up painted cells until Repaint returns the sum and clears it. The working
 * directory and the error presenter are shared by the whole process, so only one such object
 * should live at a time.
 */
#include "PlayedWindow.h"

#include "Board.h"
#include "FontLoader.h"
#include "PictureCell.h"
#include "TaskFiles.h"
#include "Unit1.h"
#include "Unit3.h"
#include "qtshared/ErrorBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <filesystem>

TPlayedWindow::TPlayedWindow(const std::string& folder, int questions, bool writeFolder)
    : questions(questions) {
    // Written before the directory changes: a relative folder would name another place afterwards.
    if (writeFolder) {
        WriteDataFolder(folder, questions);
    }
    std::filesystem::current_path(folder);
    // Set before the windows are built, so that errors raised while they are constructed are
    // collected as well.
    TErrorBox::SetPresenter([this](const QString&, const QString& text) { errors << text; });
    form1 = std::make_unique<TForm1>();
    form3 = std::make_unique<TForm3>(*form1);
    form1->SetWorkWindow(form3.get());
    // The work window is shown at once; the title window's timer is not waited for. Its fonts are
    // loaded first, as the program loads them while the title window shows.
    TFontLoader::LoadFonts(*form3);
    form3->show();
    for (int cell = 1; cell <= 48; ++cell) {
        QWidget* widget = form3->findChild<QWidget*>(QStringLiteral("Image%1").arg(cell));
        cellWidgets[cell] = widget;
        cells.insert(widget);
    }
    // The windows' widgets have no meta-objects of their own: findChildren cannot tell them.
    for (QWidget* widget : form3->findChildren<QWidget*>()) {
        // The key is the plain object pointer that eventFilter receives, the value the typed
        // board, so no cast is needed for each event.
        if (auto* board = dynamic_cast<TBoard*>(widget)) {
            boards.insert(board, board);
        }
    }
    okButton = form3->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    QCoreApplication::processEvents();
    Repaint();
}

// The presenter captured this object, so it must be taken back before the error list goes away.
TPlayedWindow::~TPlayedWindow() { TErrorBox::SetPresenter({}); }

void TPlayedWindow::Start() {
    auto* addition = form3->findChild<QMenu*>(QStringLiteral("N1"));
    // The texts come from the menu itself, so they match its captions exactly.
    form3->N1Click(addition->title());
    form3->N11Click(addition->actions().at(0)->text());
    form3->N5Click();
    Repaint();
}

void TPlayedWindow::PressOk() { Click(okButton); }

void TPlayedWindow::Tap(int cell) { Click(cellWidgets.at(cell)); }

void TPlayedWindow::KeyTap(int cell) {
    QWidget* tile = cellWidgets.at(cell);
    // Focus that is already there is left alone, so another tap on the same tile costs just its
    // two key events.
    if (!tile->hasFocus()) {
        tile->setFocus(Qt::TabFocusReason);
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(tile, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(tile, &release);
}

void TPlayedWindow::Click(QWidget* widget) {
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(inside);
    QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The buttons argument is the state after the event: the left button is held on the press and
    // none on the release.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

void TPlayedWindow::CountPaints(bool count) {
    // Slot 0 stays null because cells are numbered from 1, hence the check.
    for (QWidget* cell : cellWidgets) {
        if (cell && count) {
            cell->installEventFilter(this);
        } else if (cell) {
            cell->removeEventFilter(this);
        }
    }
    for (TBoard* board : boards) {
        if (count) {
            board->installEventFilter(this);
        } else {
            board->removeEventFilter(this);
        }
    }
    // Paints counted under the previous setting are dropped, so the next Repaint starts from zero.
    cellPaints = 0;
}

int TPlayedWindow::Repaint() {
    QCoreApplication::sendPostedEvents();
    return std::exchange(cellPaints, 0);
}

bool TPlayedWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint) {
        return QObject::eventFilter(watched, event);
    }
    if (cells.contains(watched)) {
        ++cellPaints;
    } else if (const TBoard* board = boards.value(watched)) {
        const QRegion& region = static_cast<QPaintEvent*>(event)->region();
        const QRect bounds = region.boundingRect();
        for (const TPictureCell* cell : board->Cells()) {
            // Moves the cell into the board's own coordinates, those of the paint region: with the
            // board at (100, 50), a cell at (141, 50) is tested at (41, 0).
            const QRect place = cell->geometry().translated(-board->pos());
            // The bounding box is a cheap first test. Two dirty cells far apart have a box that
            // also covers the cells between them, which the exact region test leaves out; each
            // cell adds 0 or 1.
            cellPaints += bounds.intersects(place) && region.intersects(place);
        }
    }
    // Counting must not swallow the event, so the paint goes on to its widget.
    return QObject::eventFilter(watched, event);
}
