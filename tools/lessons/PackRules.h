#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What a lesson pack may hold: the files of a lessons folder that a run reads, each no larger
// than the program itself reads, and nothing else. The history of versions and the drafts stay
// with the folder they were made in.

// The numbered pictures a pack may hold: 1.jpg up to this, for levels of up to 1001 questions.
inline constexpr int kMostPictureNumber = 1000;
// The folder entry "ris/", the four task files, the placeholder and the numbered pictures.
inline constexpr std::size_t kMostPackEntries = 1 + 4 + 1 + kMostPictureNumber;
// All the files of a pack together, unpacked: a class's lessons fitted to cells take a few
// megabytes, and this still holds eight pictures of the largest size the program reads.
inline constexpr std::int64_t kLargestPack = std::int64_t{512} << 20;

// Whether name, a path in the lessons folder as a pack holds it, is one of the files a pack
// carries: "ris/slog.plv", "ris/icon.jpg", "ris/7.jpg" (no leading zeros, 1 to
// kMostPictureNumber).
bool IsPackFileName(std::string_view name);

// The most bytes the program reads of the file of that name: a picture's 64 MiB, and for a task
// file the longest line the reader holds, 16 MiB, since a task file a teacher writes takes a few
// kilobytes.
std::int64_t LargestPackFile(std::string_view name);

// The names of the files of lessons/ris that a pack of the folder carries, in the order a pack
// holds them: the task files, the placeholder, then the pictures by number. Only what is there as
// a regular file or a link to one.
std::vector<std::string> PackFilesOf(const std::filesystem::path& lessons);
