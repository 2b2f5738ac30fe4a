/*
 * Stores what the quiz tells the window and checks it on the way in; a setter adds to the count
 * even when the value stays the same.
 */
#include "RecordingView.h"

#include "Reference.h"
#include "Require.h"

void TRecordingView::SetPanelText(TPanel panel, const std::string& text) {
    ++changes;
    Require(reference::IsValidUtf8(text), "a panel text that is no UTF-8");
    panels[panel] = text;
}

void TRecordingView::SetOkEnabled(bool enabled) {
    ++changes;
    ok = enabled;
}

void TRecordingView::EnableStart() {
    ++changes;
    startEnabled = true;
}

void TRecordingView::LoadCellPicture(int cell, const std::string& path) {
    ++changes;
    Require(cell >= 1 && cell <= 48, "a cell number outside 1..48");
    // Logged before the load, so that a load that throws still leaves its cell and path in the
    // log.
    loads.emplace_back(cell, path);
    cells[static_cast<std::size_t>(cell)] = TPicture::Load(path);
}

void TRecordingView::StartOperation() {
    loads.clear();
    changes = 0;
}

std::string TRecordingView::Panel(TPanel panel) const {
    const auto it = panels.find(panel);
    return it == panels.end() ? std::string() : it->second;
}
