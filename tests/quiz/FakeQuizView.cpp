/*
 * Turns the quiz's calls into log lines and remembered state, folding neighbouring loads by
 * rewriting the last line while nothing else is logged in between.
 */
#include "FakeQuizView.h"

#include <utility>

void TFakeQuizView::Add(std::string entry) {
    log.push_back(std::move(entry));
    rangeFirst = 0;
}

void TFakeQuizView::SetPanelText(TPanel panel, const std::string& text) {
    Add("Panel" + std::to_string(static_cast<int>(panel)) + " " + text);
    panels[panel] = text;
}

void TFakeQuizView::SetOkEnabled(bool enabled) {
    Add(enabled ? "Ok on" : "Ok off");
    okEnabled = enabled;
}

void TFakeQuizView::EnableStart() {
    Add("Start on");
    startEnabled = true;
}

void TFakeQuizView::LoadCellPicture(int cell, const std::string& path) {
    if (cell == failingCell) {
        Add("Fail " + std::to_string(cell) + " " + path);
        throw TFakePictureError("JPEG error #53");
    }
    cells[cell] = path;
    // A rangeFirst of 0 means no open range, so log.back() here is the load line to extend: cell 2
    // after "Load 1 p" gives "Load 1..2 p".
    if (rangeFirst != 0 && cell == rangeLast + 1 && path == rangePath) {
        rangeLast = cell;
        log.back() =
            "Load " + std::to_string(rangeFirst) + ".." + std::to_string(cell) + " " + path;
        return;
    }
    Add("Load " + std::to_string(cell) + " " + path);
    // Must follow Add, which closes the range.
    rangeFirst = rangeLast = cell;
    rangePath = path;
}

std::vector<std::string> TFakeQuizView::TakeLog() {
    rangeFirst = 0;
    return std::exchange(log, {});
}
