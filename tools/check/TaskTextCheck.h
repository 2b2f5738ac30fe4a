#pragma once
#include <string>
#include <string_view>

class TCheckSink;
class TPictureCheck;

// Checks one task file of a data folder as it would be with other bytes or an editor's text in
// its place, in memory: nothing is written and no temporary file is made, so a full or missing
// TMPDIR changes nothing. A call uses only what it is given, so it may run on a worker thread
// while no other thread uses the same pictures or sink. taskFile: "ris/slog.plv", which names the
// file in the report and tells the menu whose sign the questions should have; the pictures are
// those of the folder the TPictureCheck was made for. Findings come to the sink as TFolderCheck
// hands them over, for this one file.

// The operation whose menu reads the task file: "Сложение" for "ris/slog.plv". Throws
// std::invalid_argument for a path that no menu reads.
std::string CaptionOf(const std::string& taskFile);

// bytes: the file as it would be on disk.
void CheckTaskBytes(TPictureCheck& pictures, const std::string& taskFile, std::string_view bytes,
                    TCheckSink& sink);

// text: UTF-8, as the editor holds it, checked as TaskFileBytes would save it. Each character that
// the file cannot hold is an error at its line and column, about the file as a whole, and is left
// out of what is checked, so that the rest of the file is checked all the same.
void CheckTaskText(TPictureCheck& pictures, const std::string& taskFile, std::string_view text,
                   TCheckSink& sink);
