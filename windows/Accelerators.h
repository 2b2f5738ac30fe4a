#pragma once
#include <QList>
#include <QStringList>

class QAction;

// Accelerator markers ("&" before a character) for one list of menu captions, as the menu
// gives them to its items:
// 1. In order, a marker on a digit or Latin letter that no earlier caption took is kept and
//    takes that character; a marker on a taken one is removed; a marker on any other character
//    is left alone.
// 2. Each caption still without a marker gets one before its first character that is a digit or
//    Latin letter (either case) and not yet taken. Should some captions stay unserved, this is
//    tried once more with those captions first, and the try that serves more of them wins.
// "&&" is a literal ampersand, not a marker.
QStringList WithAccelerators(const QStringList& captions);

// Applies WithAccelerators to the visible items of one menu that are neither separators nor
// empty, and stores the marked captions.
void GiveAccelerators(const QList<QAction*>& items);
