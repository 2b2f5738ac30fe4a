#pragma once
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <array>
#include <memory>
#include <string>

class TForm1;
class TBoard;
class TForm3;
class QWidget;

// The program's two windows on the offscreen platform, in a data folder of their own, played
// as a child plays: a task file of `questions` lines "12+12=" at level 1, as many different
// 40 x 40 question pictures and a placeholder, or a folder of that shape written before. Each user
// action is a real mouse click, and Repaint delivers the repaint it caused, as the event loop would
// next.
class TPlayedWindow : public QObject {
public:
    // Writes the folder unless writeFolder is false, and makes it the working directory; a
    // QApplication must exist.
    TPlayedWindow(const std::string& folder, int questions, bool writeFolder = true);
    ~TPlayedWindow() override;

    TForm3& Form() { return *form3; }
    int Questions() const { return questions; }

    void Start(); // "Сложение", "1 уровень", "Старт", then the repaint
    void PressOk();
    void Tap(int cell); // cell: 25..48
    // A press of Space on the tile, which is given the keyboard's focus first if it lacks it.
    void KeyTap(int cell);
    // Delivers the repaint. While counting, returns the cells (Image1..Image48) painted since the
    // last call, by themselves or by the boards that paint them; otherwise 0.
    int Repaint();
    // Counting takes an event filter on every cell and board, which costs each event more than
    // the program's own handling of some: the benchmarks count on some of their runs only.
    void CountPaints(bool count);
    // The texts of the error boxes that would have been shown.
    const QStringList& Errors() const { return errors; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Click(QWidget* widget);

    int questions;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm3> form3;
    // Looked up once, so that a click costs the benchmark nothing of its own.
    std::array<QWidget*, 49> cellWidgets{}; // by cell number 1..48
    QWidget* okButton = nullptr;
    QSet<const QObject*> cells;
    QHash<const QObject*, TBoard*> boards;
    int cellPaints = 0;
    QStringList errors;
};
