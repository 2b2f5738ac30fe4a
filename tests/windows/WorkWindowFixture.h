#pragma once
#include "Unit1.h"
#include "Unit3.h"
#include "tests/qtshared/Probes.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"

#include <QColor>
#include <QObject>
#include <QRect>
#include <memory>
#include <string>

class QMenu;
class TCaptionPanel;

const QColor kRed(220, 40, 40);   // the question pictures
const QColor kGreen(30, 110, 40); // the placeholder
constexpr int kJpegTolerance = 16;

inline TRgb Rgb(const QColor& colour) { return {colour.red(), colour.green(), colour.blue()}; }

// The answer board's cell numbers by row and column.
constexpr int kAnswerBoard[6][4] = {
    {25, 26, 27, 28}, {32, 31, 30, 29}, {33, 34, 35, 36},
    {38, 39, 40, 41}, {44, 43, 37, 42}, {45, 46, 47, 48},
};

// Task files are CP1251: "\xB9" is the level marker "№".
inline const std::string kAdditions = "\xB9"
                                      "1\r\n2+1=\r\n1+1=\r\n\r\n"
                                      "\xB9"
                                      "2\r\n5+3=\r\n\r\n"
                                      "\xB9"
                                      "3\r\n7+4=\r\n";

QColor SquareColour();
QRect CellRect(int cell); // the cell's place on the client area, cell: 1..48

// The two windows as the program makes them, in a fresh working folder for the data folder,
// with the work window shown at once. Each test class calls Open from its init slot and Close
// from its cleanup slot.
class TWorkWindowFixture : public QObject {
protected:
    void Open();
    void Close();

    template <class T> T* Find(const QString& name) const {
        T* found = form3->findChild<T*>(name);
        if (!found) {
            qFatal("no control %s", qPrintable(name));
        }
        return found;
    }
    TCaptionPanel* Panel(int number) const;
    QWidget* Client() const { return form3->centralWidget(); }
    QColor CellColour(int cell) const;
    QMenu* OpenMenu(int operation);
    void ChooseFromBar(const QString& name);
    void ClickTile(int cell);
    // Chooses addition and its first level and starts, through the handlers.
    void StartAddition();

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TTempFolder> folder;
};
