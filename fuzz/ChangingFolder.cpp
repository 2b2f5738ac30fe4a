/*
 * Keeps a data folder whose task files and pictures can be swapped for damaged ones and put back.
 * The good contents stay in memory, one text for the task files and one seed picture for all
 * pictures, and Place derives each variant from them. Reset starts a new round.
 */
#include "ChangingFolder.h"

#include "Require.h"
#include "tests/support/BrokenFile.h"

#include <fstream>
#include <iterator>
#include <map>

namespace {

std::string ReadSeedPicture() {
    std::ifstream in(TIKVARA_SEED_PICTURE, std::ios::binary);
    // A file that cannot be opened yields no characters, so the one check below covers both a
    // missing and an empty seed.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Require(!bytes.empty(), "the seed picture " TIKVARA_SEED_PICTURE " is missing");
    return bytes;
}

} // namespace

std::string TChangingFolder::PictureName(int n) {
    return n == 0 ? kPlaceholder : "ris/" + std::to_string(n) + ".jpg";
}

// Writes pictures 0 to 12 only; the task files come with Reset.
TChangingFolder::TChangingFolder() : picture(ReadSeedPicture()) {
    for (int n = 0; n <= 12; ++n) {
        folder.Write(PictureName(n), picture);
    }
}

void TChangingFolder::Reset(const std::string& taskText) {
    task = taskText;
    for (const std::string& path : kTaskFiles) {
        folder.Write(path, task);
    }
    // Only pictures touched since the last Reset are written again, while task files are all
    // rewritten since their text may differ.
    for (const std::string& path : changedPictures) {
        folder.Write(path, picture);
    }
    changedPictures.clear();
}

void TChangingFolder::ChangeTaskFile(const std::string& path, TKind kind) {
    Place(path, kind, task, picture);
}

void TChangingFolder::ChangePicture(const std::string& path, TKind kind) {
    // The task text serves as the foreign content here, as the picture does for a task file.
    Place(path, kind, picture, task);
    changedPictures.insert(path);
}

// Files are replaced, never rewritten in place: the reader keeps the file it opened, as it
// keeps a file that a teacher saves again while the program runs.
void TChangingFolder::Place(const std::string& path, TKind kind, const std::string& original,
                            const std::string& foreign) const {
    static const std::map<TKind, TBrokenFile> kBroken = {
        {TKind::Missing, TBrokenFile::Missing},         {TKind::Folder, TBrokenFile::Folder},
        {TKind::Truncated, TBrokenFile::Truncated},     {TKind::ReadError, TBrokenFile::ReadError},
        {TKind::NoPermission, TBrokenFile::Unreadable},
    };
    if (const auto broken = kBroken.find(kind); broken != kBroken.end()) {
        BreakFile(path, broken->second, original);
    } else if (kind == TKind::Original) {
        folder.Write(path, original);
    } else {
        // Any kind not handled above, other than Foreign, gives an empty file.
        folder.Write(path, kind == TKind::Foreign ? foreign : "");
    }
}
