#pragma once
#include "quiz/QuizView.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QAction;
class QString;
class TAnnouncer;
class TBitBtn;
class TCaptionPanel;
class TForm1;
class TPictureCell;
class TQuiz;

// The work window, where the quiz is played: the menu, the three boards of picture cells, the
// panels and the Ok button. It keeps no quiz state: its handlers pass each user event to the
// quiz, or show and close windows, and the quiz drives its controls through TQuizView. As a
// form of the toolkit it has two halves: its design (Unit3Design.cpp) and its code (Unit3.cpp).
class TForm3 : public QMainWindow, public TQuizView {
public:
    explicit TForm3(TForm1& titleWindow);
    ~TForm3() override;

    void N1Click(const QString& caption);  // an operation's drop-down opens
    void N11Click(const QString& caption); // a level item is chosen
    void N5Click();
    void N6Click();
    void N7Click();
    void Image26Click(int cell); // cell: 25..48
    void BitBtn1Click();
    void FormCloseQuery();
    // Logging off asks the exit question once the window is up; false refuses the session's end.
    bool QueryEndSession();

    void SetPanelText(TPanel panel, const std::string& text) override;
    void SetOkEnabled(bool enabled) override;
    bool IsOkEnabled() const override;
    void EnableStart() override;
    void LoadCellPicture(int cell, const std::string& path) override;

    // For tests that hold the window against the quiz it drives.
    const TQuiz& Quiz() const { return *quiz; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The design, in Unit3Design.cpp.
    void BuildWindow();
    void BuildBoards(QWidget* client);
    void BuildPanels(QWidget* client);
    void BuildOkButton(QWidget* client);
    void BuildMenu();
    void StepFrom(int cell, Qt::Key arrow); // moves the focus from an answer tile to another
    void Announce(TPanel panel, const QString& text);

    TForm1& titleWindow;
    std::array<TCaptionPanel*, 9> panels{}; // by panel number; Panel3 is never written
    std::array<TPictureCell*, 49> cells{};  // by cell number 1..48
    TBitBtn* BitBtn1 = nullptr;
    QAction* N5 = nullptr;
    TAnnouncer* announcer = nullptr;
    std::unique_ptr<TQuiz> quiz;
};
