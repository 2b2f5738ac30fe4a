#pragma once
#include "tests/support/TempFolder.h"

#include <array>
#include <set>
#include <string>

// The data folder that the quiz target's runs play on: the run's task text in all four task
// files, one valid picture as the placeholder and as 1.jpg to 12.jpg, and the changes that an
// input makes to those files between two events. It is the working folder of the process.
class TChangingFolder {
public:
    // What a file can become between two events.
    enum class TKind {
        Original,
        Missing,
        Folder,
        Empty,
        Truncated,
        ReadError,
        NoPermission,
        Foreign
    };
    static constexpr int kKinds = 8;

    static inline const std::array<std::string, 4> kTaskFiles = {"ris/slog.plv", "ris/vuch.plv",
                                                                 "ris/umnog.plv", "ris/delen.plv"};
    static inline const std::string kPlaceholder = "ris/icon.jpg";
    // The placeholder for 0, else ris/<n>.jpg; n: 0..12.
    static std::string PictureName(int n);

    TChangingFolder();

    // Puts the task text in all four task files and the picture back where a change took it.
    void Reset(const std::string& task);
    // task: one of kTaskFiles. A foreign file is the picture.
    void ChangeTaskFile(const std::string& path, TKind kind);
    // picture: one of PictureName's. A foreign file is the task text.
    void ChangePicture(const std::string& path, TKind kind);

private:
    void Place(const std::string& path, TKind kind, const std::string& original,
               const std::string& foreign) const;

    TTempFolder folder;
    std::string picture;
    std::string task;
    std::set<std::string> changedPictures;
};
