#pragma once
#include <string>

// The work window's panels that the quiz writes to; Panel3 ("=") never changes.
enum class TPanel {
    Panel1 = 1,
    Panel2 = 2,
    Panel4 = 4,
    Panel5 = 5,
    Panel6 = 6,
    Panel7 = 7,
    Panel8 = 8
};

// What the quiz needs of the work window. The quiz talks to the window through this alone,
// so the engine can be driven by a recording fake in tests.
class TQuizView {
public:
    virtual ~TQuizView() = default;

    virtual void SetPanelText(TPanel panel, const std::string& text) = 0;
    virtual void SetOkEnabled(bool enabled) = 0;
    virtual bool IsOkEnabled() const = 0;
    virtual void EnableStart() = 0;
    // cell: 1..48. Throws the picture error and leaves the cell as it was when the file
    // cannot be opened or its header is not a valid JPEG header.
    virtual void LoadCellPicture(int cell, const std::string& path) = 0;
};
