#pragma once
#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

// Which file, and which version of it: a file whose stamp has not changed since it was read is
// taken to hold the bytes it held then, so a cache can keep what it made of them, and a save can
// tell that someone else changed the file since it was read.
struct TFileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::timespec modified{};

    static TFileStamp Of(const struct stat& status);
    bool operator==(const TFileStamp& other) const;
};

// The stamp of what path names now, following links; false when it cannot be seen.
bool StampOf(const char* path, TFileStamp& stamp);
