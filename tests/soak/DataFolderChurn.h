#pragma once
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

// The data folder a soak run plays on: a copy of the sample folder in a fresh working folder,
// whose task files and pictures it replaces, truncates or breaks in the ways of TBrokenFile between
// two user events, always from the run's seeded generator.
class TDataFolderChurn {
public:
    // sample: the sample data folder to copy ("…/data/ris"). Makes the new folder the working
    // folder, as the program resolves "ris/…" against it.
    TDataFolderChurn(const std::filesystem::path& sample, std::mt19937_64& random);

    // One change to one file; returns what it did, for the log of a failing run.
    std::string Change();
    long Changes() const { return changes; }

private:
    enum class TKind { Restore, Other, Generated, Truncate, Garbage, Broken };

    std::string GeneratedTask();

    std::mt19937_64& random;
    TTempFolder folder;
    std::vector<std::string> taskNames;
    std::vector<std::string> pictureNames;
    std::map<std::string, std::string> originals; // by name inside ris/
    long changes = 0;
};
