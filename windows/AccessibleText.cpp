/*
 * Answers text queries from what WholeText() returns at the moment of the call, keeping no copy.
 */
#include "AccessibleText.h"

#include <algorithm>

void TAccessibleText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString TAccessibleText::text(int startOffset, int endOffset) const {
    const QString whole = WholeText();
    const int size = static_cast<int>(whole.size());
    const int start = std::clamp(startOffset, 0, size);
    // A negative end means the end of the text; an end before start gives an empty string, as 5 to
    // 2 becomes 5 to 5.
    const int end = endOffset < 0 ? size : std::clamp(endOffset, start, size);
    return whole.mid(start, end - start);
}

int TAccessibleText::characterCount() const { return static_cast<int>(WholeText().size()); }

QString TAccessibleText::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
