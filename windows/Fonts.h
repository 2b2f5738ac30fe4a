#pragma once
class QFont;

// The program's two font faces at character heights in pixels. Liberation Sans stands in for
// both: it is metric-compatible with Arial, and at the same pixel heights it fills the lines
// that MS Sans Serif would.
QFont ArialFont(int pixels, bool bold = false);
QFont MsSansSerifFont(int pixels, bool bold = false);
