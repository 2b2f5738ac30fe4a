/*
 * Advances the walk by one line: takes the sign from a section's first line, closes the run at an
 * empty line, opens one at a level's first marker.
 */
#include "SectionWalk.h"

#include "quiz/Parsing.h"

void TSectionWalk::Follow(const std::string& read, int level, bool question) {
    // Comes before the marker case below, so a marker does not supply the sign of the section it
    // opens.
    if (inRun && firstQuestion) {
        sign = DetectSign(read);
        firstQuestion = false;
    }
    if (read.empty()) {
        inRun = false;
    } else if (level != 0 && !found[level - 1]) {
        found[level - 1] = true;
        inRun = true;
        firstQuestion = true;
        sign.clear();
    }
    previousIsQuestion = question;
}
