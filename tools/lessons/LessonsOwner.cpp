/*
 * Tells whose lessons a folder holds and whether they can be changed, with the words to show for
 * both. The known folders are tried in the order own, class, samples, and the first match wins.
 */
#include "tools/lessons/LessonsOwner.h"

#include "quiz/Rules.h"

#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool Same(const fs::path& a, const fs::path& b) {
    std::error_code failed;
    // Compares what the paths lead to, not their spelling, so a symbolic link to a folder matches
    // it. An empty path, meaning there is no such folder, and a failed comparison both count as
    // different.
    return !b.empty() && fs::equivalent(a, b, failed);
}

} // namespace

TLessonsOwner OwnerOf(const fs::path& folder, const fs::path& own, const fs::path& classes,
                      const fs::path& samples) {
    TLessonsOwner owner;
    if (Same(folder, own)) {
        owner.whose = TLessonsOwner::TWhose::Own;
        owner.words = "ваши уроки";
    } else if (Same(folder, classes)) {
        owner.whose = TLessonsOwner::TWhose::Class;
        owner.words = "уроки класса";
    } else if (Same(folder, samples)) {
        owner.whose = TLessonsOwner::TWhose::Samples;
        owner.words = "образцы";
    } else {
        owner.words = "уроки из папки";
    }
    // Saving writes beside the files in ris, and versions go beside ris.
    const fs::path data = folder / kDataFolder;
    // Both folders must be writable; a missing data folder fails the test as well and makes the
    // lessons read-only.
    owner.writable = ::access(data.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
    if (!owner.writable) {
        // Uses the words chosen above, so it must come after them; readOnly is filled in only for
        // a folder that cannot be written.
        owner.readOnly = "Эти " + owner.words + " открыты только для чтения: в папку «" +
                         data.string() +
                         "» вам нельзя писать. Чтобы их менять, возьмите их в свою папку уроков "
                         "(«Отправить уроки…», затем «Взять уроки…» в своей папке).";
    }
    return owner;
}
