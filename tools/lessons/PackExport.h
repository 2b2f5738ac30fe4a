#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Writes the lessons folder's pack: a zip archive of the files of its ris that a run reads (the
// task files, the placeholder and the numbered pictures), never its versions or drafts. The same
// files make the same pack, byte for byte: the entries go in a fixed order with fixed times and
// permissions. The pack is written beside its name and given the name only when whole, and a
// file that has the name already is never replaced. Returns the names packed; throws TPackError,
// and then no pack is there.
std::vector<std::string> ExportPack(const std::filesystem::path& lessons,
                                    const std::filesystem::path& pack);
