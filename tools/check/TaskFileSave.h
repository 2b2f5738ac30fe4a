#pragma once
#include "CannotHold.h"
#include "file/SafeSave.h"
#include "quiz/Cp1251.h"

#include <filesystem>
#include <string_view>
#include <vector>

// Text that the teacher typed and CP1251 cannot hold. what() names the first such character, its
// line and what to write instead; Characters() lists every one of them, where it stands.
class TUnencodableText : public TSaveError {
public:
    TUnencodableText(const std::string& message, std::vector<TUnencodable> characters);
    const std::vector<TUnencodable>& Characters() const { return characters; }

private:
    std::vector<TUnencodable> characters;
};

// The bytes of a task file for the text of an editor (UTF-8, lines ended by LF, CR LF or CR):
// CP1251 with CR LF line ends, as the program reads it and as Windows Notepad shows it. Nothing
// else is changed. Throws TUnencodableText.
std::string TaskFileBytes(std::string_view text);
// The same, with every character that CP1251 cannot hold left out and listed in unencodable, for
// checking text that cannot be saved yet.
std::string TaskFileBytes(std::string_view text, std::vector<TUnencodable>& unencodable);

// Saves an editor's text as the task file at path, with SaveSafely. Throws TUnencodableText
// before anything is written, and TSaveError.
void SaveTaskFile(const std::filesystem::path& path, std::string_view text);
