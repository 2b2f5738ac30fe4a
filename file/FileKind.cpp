/*
 * Sorts what a path names by the mode bits from stat; FileKindOf asks about a path, KindWord about
 * a mode already in hand, and both take their words from OtherKindWord.
 */
#include "file/FileKind.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

const char* OtherKindWord(mode_t mode) {
    if (S_ISDIR(mode)) {
        return kFolderWord.c_str();
    }
    if (S_ISFIFO(mode)) {
        return "канал";
    }
    if (S_ISSOCK(mode)) {
        return "сокет";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "устройство";
    }
    return "особый файл";
}

} // namespace

TFileKind FileKindOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Only EACCES is told apart; another failure, such as ENOENT or a loop of links, counts as
        // Missing.
        if (errno == EACCES) {
            return {TFileKind::TKind::NoAccess, std::strerror(errno), 0};
        }
        return {TFileKind::TKind::Missing, {}, 0};
    }
    if (S_ISREG(status.st_mode)) {
        return {TFileKind::TKind::Regular, {}, static_cast<std::int64_t>(status.st_size)};
    }
    return {TFileKind::TKind::Other, OtherKindWord(status.st_mode), 0};
}

std::string KindWord(mode_t type) {
    return type == 0 || S_ISREG(type) ? std::string() : OtherKindWord(type);
}
