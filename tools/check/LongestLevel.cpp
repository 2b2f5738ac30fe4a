/*
 * Sits between the task file checks and the report, forwarding each call while it remembers the
 * level with the most questions. ReportUnreached then compares that level's last picture with the
 * numbered pictures in the folder and gives one warning for each unbroken run beyond it.
 */
#include "LongestLevel.h"

#include "Counting.h"
#include "PictureCheck.h"
#include "Report.h"
#include "quiz/Rules.h"

#include <vector>

namespace {

// "ris/0.jpg" too, which PictureFileFor never names.
std::string PictureName(std::int32_t number) {
    return kDataFolder + "/" + std::to_string(number) + ".jpg";
}

} // namespace

void TLongestLevel::FileStarted(const std::string& path, const std::string& title) {
    file = path;
    next.FileStarted(path, title);
}

void TLongestLevel::LevelStarted(const TLevelSummary& level) {
    // Strictly greater, so of equally long levels the first one met is named.
    if (level.found && level.questions > longest) {
        longest = level.questions;
        longestFile = file;
        longestDigit = level.digit;
    }
    next.LevelStarted(level);
}

void TLongestLevel::FileDone(bool read) {
    allRead = allRead && read;
    next.FileDone(read);
}

void TLongestLevel::ReportUnreached(const TPictureCheck& pictures, const TShown& shown) {
    // A file that was not read through might hold a longer level, so no picture can be called
    // unreached.
    if (!allRead) {
        return;
    }
    const std::int32_t last = LastPictureFor(longest);
    std::vector<std::int32_t> unreached = pictures.NumberedFrom(last + 1);
    // The first question shows 1.jpg, so no question ever shows 0.jpg.
    if (last > 0 && !pictures.NumberedFrom(0).empty() && pictures.NumberedFrom(0).front() == 0) {
        unreached.insert(unreached.begin(), 0);
    }
    if (unreached.empty()) {
        return;
    }
    // Goes straight to next, as this class's own FileStarted and FileDone would overwrite file and
    // clear allRead.
    next.FileStarted(shown(kDataFolder), "картинки вопросов");
    const std::string reach =
        longest == 0 ? "ни в одном уровне нет вопросов"
                     : "самый длинный уровень (" + longestFile + ", уровень " + longestDigit +
                           ") — " + QuestionCount(longest) + ", и он показывает " +
                           (last == 1 ? "только картинку 1.jpg" : PicturesShown(longest));
    // Pictures 7, 8, 9 and 12 make two runs, 7–9 and 12: end stops at the first gap, and the next
    // run starts there.
    for (std::size_t i = 0; i < unreached.size();) {
        std::size_t end = i + 1;
        while (end < unreached.size() && unreached[end] == unreached[end - 1] + 1) {
            ++end;
        }
        const std::int32_t from = unreached[i];
        const std::int32_t to = unreached[end - 1];
        const std::string first = shown(PictureName(from));
        std::string text;
        if (from == 0) {
            text = "картинку " + first +
                   " ребёнок не увидит никогда: первый вопрос уровня "
                   "показывает 1.jpg, а каждый следующий — номер на один "
                   "меньше своего";
        } else {
            text = (from == to ? "картинку " + first
                               : "картинки " + first + "–" + std::to_string(to) + ".jpg") +
                   " не покажет ни один вопрос: " + reach + "; картинку " + std::to_string(from) +
                   ".jpg ребёнок увидит на " + std::to_string(from + 1) + "-м вопросе уровня";
        }
        next.Found({TSeverity::Warning, 0, 0, std::move(text), 0, PictureName(from)});
        i = end;
    }
    next.FileDone(false);
}
