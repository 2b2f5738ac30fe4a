#pragma once
#include <QAccessible>
#include <QString>

// The text of one of the program's own controls as assistive technology reads it through its
// text interface: whole, never the text cut for showing, and never selected or edited.
class TAccessibleText : public QAccessibleTextInterface {
public:
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // None: Qt 6.4's bridge passes on only the attributes a screen reader speaks or reads by.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    virtual QString WholeText() const = 0;
};
