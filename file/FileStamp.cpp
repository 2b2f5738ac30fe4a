/*
 * Builds stamps from stat and compares them field by field, the time down to the nanosecond.
 */
#include "file/FileStamp.h"

TFileStamp TFileStamp::Of(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

bool TFileStamp::operator==(const TFileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

bool StampOf(const char* path, TFileStamp& stamp) {
    struct stat status {};
    if (::stat(path, &status) != 0) {
        return false;
    }
    // Written only on success; a failed stat leaves the caller's stamp as it was.
    stamp = TFileStamp::Of(status);
    return true;
}
