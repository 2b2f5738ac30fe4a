#pragma once
#include <filesystem>
#include <string>

// Whose lessons a folder holds, as the teacher's window says it, and whether the teacher may
// change them: a class's lessons and the samples are usually the administrator's, open to read
// only.
struct TLessonsOwner {
    enum class TWhose { Own, Class, Samples, Other };
    TWhose whose = TWhose::Other;
    bool writable = false;
    std::string words; // «ваши уроки», «уроки класса», «образцы», «уроки из папки»
    // Why they cannot be changed, for the teacher; empty when they can.
    std::string readOnly;
};

// folder: the one that holds ris; own: the user's lessons folder; classes: a class's lessons,
// empty for none; samples: the installed samples.
TLessonsOwner OwnerOf(const std::filesystem::path& folder, const std::filesystem::path& own,
                      const std::filesystem::path& classes, const std::filesystem::path& samples);
