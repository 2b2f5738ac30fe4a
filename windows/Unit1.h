#pragma once
#include <QList>
#include <QWidget>
#include <cstdint>

class QLabel;
class QProgressBar;
class QTimer;
class TPictureCell;

// The title window: shown with a filling progress bar while the program starts, then giving
// way to the work window, and shown again as the About box. It is the program's main window:
// closing it, by any means, ends the program; hiding it does not.
class TForm1 : public QWidget {
public:
    TForm1();

    // The window shown when the timer runs out.
    void SetWorkWindow(QWidget* window) { workWindow = window; }
    // Shows the window again where it last was, in front and active; nothing while it is
    // visible, even behind another window.
    void ShowAbout();

    void Timer1Timer();
    void FormActivate();

    std::int32_t SplashProgress = 0;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Writes the labels, each centred at its text's size, and shows the window's parts.
    void FillWindow();
    void FocusMoved(QWindow* window);

    TPictureCell* Image1;
    QTimer* Timer1;
    QProgressBar* ProgressBar1;
    QList<QLabel*> labels;
    QWidget* workWindow = nullptr;
    bool wasActive = false; // the title window had the program's focus last
};
