#pragma once
#include "quiz/QuizView.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// The picture error of a fake cell load, a type of its own so that tests can see it pass unchanged.
class TFakePictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Records every call of the quiz as one line of an ordered log. Loads of one path into
// ascending neighbouring cells share a line ("Load 1..3 ris/1.jpg"), so fills read at a glance.
class TFakeQuizView : public TQuizView {
public:
    void SetPanelText(TPanel panel, const std::string& text) override;
    void SetOkEnabled(bool enabled) override;
    bool IsOkEnabled() const override { return okEnabled; }
    void EnableStart() override;
    // A load into failingCell logs "Fail <cell> <path>", throws TFakePictureError and changes no
    // cell.
    void LoadCellPicture(int cell, const std::string& path) override;

    // The log since the last call.
    std::vector<std::string> TakeLog();

    std::map<TPanel, std::string> panels;
    std::map<int, std::string> cells;
    bool okEnabled = false;
    bool startEnabled = false;
    int failingCell = 0;

private:
    void Add(std::string entry);

    std::vector<std::string> log;
    int rangeFirst = 0;
    int rangeLast = 0;
    std::string rangePath;
};
