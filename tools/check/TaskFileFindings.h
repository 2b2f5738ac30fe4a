#pragma once
#include "ByteFacts.h"
#include "CheckSink.h"
#include "LevelLayout.h"
#include "file/FileKind.h"

#include <filesystem>
#include <string>

class TTaskSource;

// What the checker says about a task file as a whole and about where its levels lie, in the
// teacher's words, apart from the walk over the lines that finds it.

// The file was saved so that the program finds no marker in it at all.
bool MarkersUnreadable(const TByteFacts& bytes);

// False, said to the sink, for a task file that the program cannot read at all. caption: the
// menu's operation, "Сложение".
bool ReportKind(TCheckSink& sink, const TFileKind& kind, const std::string& caption);

// How to mend a file that the program cannot read for its encoding or line ends. shownFolder: as
// the teacher named it, empty for the working directory.
std::string FixAdvice(const TTaskSource& source, const std::filesystem::path& shownFolder);

// fixAdvice: FixAdvice, needed only when MarkersUnreadable.
void ReportBytes(TCheckSink& sink, const TByteFacts& bytes, const std::string& fixAdvice);

// fixable: --fix mends a look-alike of the marker.
void ReportMissingMarker(TCheckSink& sink, const TLevelLayout& layout, bool fixable);
void ReportAfterSection(TCheckSink& sink, const TLevelLayout& layout);
