#pragma once
#include "tools/lessons/LessonPlan.h"

#include <QString>
#include <filesystem>
#include <vector>

// A level printed for practice away from the screen: a PDF through Qt's own writer, one question
// a row, with the expression, the two boards of the question's picture as the child sees them
// and a box for the answer. folder: the one that holds ris. Throws std::runtime_error with the
// teacher's message when the file cannot be written.
void WriteWorksheet(const QString& pdf, const QString& title,
                    const std::vector<TPlannedQuestion>& plan, const std::filesystem::path& folder);
