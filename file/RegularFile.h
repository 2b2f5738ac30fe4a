#pragma once
#include "file/FileStamp.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

// A regular file opened for reading. Opening never waits: a FIFO or a device put where a file
// is expected is opened without blocking, seen for what it is and closed again, so that nothing
// a folder holds can hang whoever reads it. Anything but a regular file is not kept open.
class TRegularFile {
public:
    TRegularFile() = default;
    // Never throws: IsOpen says whether it worked, Error and Found why not.
    explicit TRegularFile(const std::string& path);
    ~TRegularFile();
    TRegularFile(TRegularFile&& other) noexcept;
    TRegularFile& operator=(TRegularFile&& other) noexcept;
    TRegularFile(const TRegularFile&) = delete;
    TRegularFile& operator=(const TRegularFile&) = delete;

    bool IsOpen() const { return file >= 0; }
    int Descriptor() const { return file; }
    // When it was opened.
    std::int64_t Size() const { return stamp.size; }
    const TFileStamp& Stamp() const { return stamp; }
    // The errno of the open or the fstat that failed; 0 when the open worked, also when it found
    // no regular file (a socket refuses the open itself, and is still Found).
    int Error() const { return error; }
    // The file type bits (S_IFMT) of what the path named: a regular file's, a folder's, a FIFO's;
    // 0 when nothing could be seen.
    mode_t Found() const { return found; }
    bool NotRegular() const { return found != 0 && !S_ISREG(found); }
    void Close() noexcept;

private:
    int file = -1;
    int error = 0;
    mode_t found = 0;
    TFileStamp stamp;
};
