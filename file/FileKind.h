#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>

// What a path names, as the program's test for a file sees it: the program reads regular files
// only, and takes anything else for a file that is not there.
struct TFileKind {
    enum class TKind { Missing, Regular, Other, NoAccess };
    TKind kind = TKind::Missing;
    std::string word; // Other: what it is, «канал», «папка»…; NoAccess: the system's words
    std::int64_t bytes = 0; // Regular: its size
};

inline const std::string kFolderWord = "папка";

// Follows symbolic links, as opening the file does.
TFileKind FileKindOf(const std::string& path);

// What a file of this type (S_IFMT bits) is, in the teacher's words: «папка», «канал»,
// «устройство», «сокет», «особый файл»; empty for a regular file and for 0, nothing seen.
std::string KindWord(mode_t type);
