#pragma once
#include <filesystem>
#include <string>
#include <vector>

class TCheckSink;

// Takes a lesson pack into a lessons folder in three steps, so that nothing is taken that was
// not seen: Unpack puts the pack's files into a scratch folder beside the lessons folder (on the
// same disk), refusing a hostile pack before anything of the lessons folder changes; Check runs
// the checker on them, for the teacher to read first; Take puts them in place through the file
// unit, each file it replaces kept as a version. The scratch folder goes when this ends.
class TPackImport {
public:
    // lessons: the folder that holds, or will hold, ris.
    TPackImport(std::filesystem::path pack, std::filesystem::path lessons);
    ~TPackImport();
    TPackImport(const TPackImport&) = delete;
    TPackImport& operator=(const TPackImport&) = delete;

    // Throws TPackError; the lessons folder is then as it was.
    void Unpack();
    void Check(TCheckSink& sink) const;
    // The files that changed, by their names in the lessons folder; those the folder holds with
    // the same bytes already are left as they are. Throws TPackError when the folder cannot be
    // written, before anything is put in place, and the file unit's TFileError when a save fails.
    std::vector<std::string> Take();

    const std::vector<std::string>& Names() const { return names; }

private:
    void UnpackInto(const std::filesystem::path& scratch);

    std::filesystem::path pack;
    std::filesystem::path lessons;
    std::filesystem::path scratch;
    std::vector<std::string> names;
};
