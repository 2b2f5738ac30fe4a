#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

// The data folder a soak run plays on: a copy of the sample folder in a fresh working folder,
// whose task files and pictures it replaces, truncates, removes, makes unreadable or swaps for
// folders between two user events, always from the run's seeded generator.
class TDataFolderChurn {
public:
    // sample: the sample data folder to copy ("…/data/ris"). Makes the new folder the working
    // folder, as the program resolves "ris/…" against it.
    TDataFolderChurn(const std::filesystem::path& sample, std::mt19937_64& random);
    ~TDataFolderChurn();
    TDataFolderChurn(const TDataFolderChurn&) = delete;
    TDataFolderChurn& operator=(const TDataFolderChurn&) = delete;

    // One change to one file; returns what it did, for the log of a failing run.
    std::string Change();
    long Changes() const { return changes; }

private:
    enum class TKind {
        Restore,
        Other,
        Generated,
        Truncate,
        Garbage,
        Remove,
        NoPermission,
        ReadError,
        Folder
    };

    std::string GeneratedTask();
    void Replace(const std::string& name, const std::string& bytes) const;

    std::mt19937_64& random;
    std::filesystem::path root;
    std::vector<std::string> taskNames;
    std::vector<std::string> pictureNames;
    std::map<std::string, std::string> originals; // by name inside ris/
    long changes = 0;
};
