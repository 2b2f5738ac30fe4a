#pragma once
#include "Jpeg.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <ctime>
#include <string>
#include <sys/types.h>

// The work that an Ok press and a tap cannot do without, done as plainly as it can be: what
// their floors are made of, offscreen and on an X server. The data folder is PlayedWindow's.

// A picture file as last seen. Loading makes the program's own system calls for a file that is
// loaded again and again (counted with strace on an Ok press): open, fstat and close, and one
// read only when the file is not the one seen last. Nothing cheaper can tell that it changed.
struct TSeenFile {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    TBytes bytes;
};
bool Load(const std::string& path, TSeenFile& seen); // false when the file cannot be opened

class QPainter;

// The two captions that an Ok press changes, drawn as the work window's panels draw them: the
// word said of the answer and the count that it adds to, each its panel's fill and one line of
// text centred in the panel's font. `press` picks the word and the count.
void DrawCaptions(QPainter& painter, int press);

// A full-scale decode in the format that QPainter draws without converting; null on failure.
QImage DecodeToWindowFormat(const TBytes& bytes);

// An Ok press on 12 + 12 blanks 24 tiles and 24 operand cells with the placeholder and fills the
// 24 operand cells with the next question's picture: 72 loads, of which 48 cells change.
class TAnswerFloor {
public:
    static constexpr int kPlaceholderLoads = 48;
    static constexpr int kQuestionLoads = 24;
    static constexpr int kChangedCells = 48;
    static constexpr int kCellSize = 41;

    // The pictures are opened by the names the program opens them by, in the working directory,
    // which holds ris/ with icon.jpg and 1.jpg ...: a longer path would cost each open more.
    // The placeholder is decoded once, here.
    TAnswerFloor();

    // The placeholder and question `n`'s picture checked (a stat each, as the engine does), the
    // placeholder's 48 loads of an unchanged file, the question's 24 loads of which the first
    // reads it, and its one decode. False when a picture cannot be loaded.
    bool Press(int n);
    // The last Ok press of a run, which has no next question: the placeholder checked and its
    // 48 loads, every changed cell showing it.
    bool Blank();
    // A tap: question `n`'s picture loaded, unchanged since the last load.
    bool Tap(int n);
    // The picture of changed cell i (0..47) after the last press: first the operand cells.
    const QImage& CellImage(int i) const {
        return i < kQuestionLoads && !blank ? question : placeholder;
    }
    const QImage& Question() const { return question; }

private:
    static std::string Picture(int n);

    TSeenFile placeholderFile;
    TSeenFile questionFile;
    QImage placeholder;
    QImage question;
    bool blank = false;
};

// Where the offscreen figures place cell i (0..47) in a window-sized image: the first 24 are the
// operand cells, the next 24 the answer tiles.
QPoint CellPlace(int i);

// What an Ok press draws after the floor's Press or Blank: the 48 cells that change, each where
// CellPlace puts it, and the captions of `press`.
void DrawPress(QPainter& painter, const TAnswerFloor& floor, int press);
