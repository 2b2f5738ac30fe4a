#pragma once
#include "picture/Picture.h"
#include "quiz/QuizView.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The work window as far as the quiz can see it: panels, the Ok and Start states and 48 cells
// that load their pictures for real, with a log of the loads and a count of every call that
// changes something, so a fuzz target can tell what one quiz operation did to the window.
class TRecordingView : public TQuizView {
public:
    void SetPanelText(TPanel panel, const std::string& text) override;
    void SetOkEnabled(bool enabled) override;
    bool IsOkEnabled() const override { return ok; }
    void EnableStart() override;
    void LoadCellPicture(int cell, const std::string& path) override;

    // Forgets the log and the count, not what the window shows.
    void StartOperation();

    std::string Panel(TPanel panel) const;
    bool StartEnabled() const { return startEnabled; }
    const std::vector<std::pair<int, std::string>>& Loads() const { return loads; }
    int Changes() const { return changes; }

private:
    std::map<TPanel, std::string> panels;
    bool ok = false;
    bool startEnabled = false;
    std::array<std::optional<TPicture>, 49> cells;
    std::vector<std::pair<int, std::string>> loads;
    int changes = 0;
};
