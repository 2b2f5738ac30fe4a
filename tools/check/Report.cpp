/*
 * Prints the checker's findings line by line and keeps the totals that Finish sums up. Calls go
 * file by file: FileStarted sets the path that Found puts in front of each finding, LevelStarted
 * comes before that level's findings, and FileDone closes the file. In quiet mode only findings
 * are printed, without indent, while the counts still run.
 */
#include "Report.h"

#include "quiz/Rules.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace {

std::string FindingLine(const std::string& path, const TFinding& finding) {
    std::string line = path;
    // A column is shown only along with a line, so the place reads path, path:12 or path:12:3.
    if (finding.line > 0) {
        line += ':';
        line += std::to_string(finding.line);
        if (finding.column > 0) {
            line += ':';
            line += std::to_string(finding.column);
        }
    }
    line += ": ";
    if (finding.level != 0) {
        line += std::string("уровень ") + finding.level + ": ";
    }
    line += finding.severity == TSeverity::Error ? "ошибка: " : "предупреждение: ";
    return line + finding.text;
}

std::string PicturesNeeded(int questions) {
    const std::string shown = PicturesShown(questions);
    return shown.empty() ? shown : ", " + shown;
}

std::string LevelHeading(const TLevelSummary& level) {
    std::string heading = std::string("  уровень ") + level.digit;
    if (!level.found) {
        return heading + ": метки нет";
    }
    heading += " (строка " + std::to_string(level.markerLine) +
               "): вопросов: " + std::to_string(level.questions);
    if (!level.sign.empty()) {
        heading += ", знак «" + level.sign + "»";
    }
    return heading + PicturesNeeded(level.questions);
}

} // namespace

std::string PicturesShown(int questions) {
    const std::int32_t last = LastPictureFor(questions);
    if (last == 0) {
        return "";
    }
    return last == 1 ? "картинка 1.jpg" : "картинки 1.jpg–" + std::to_string(last) + ".jpg";
}

TReport::TReport(std::ostream& out, bool quiet)
    : out(out), quiet(quiet), indent(quiet ? "" : "    ") {}

void TReport::FileStarted(const std::string& filePath, const std::string& title) {
    path = filePath;
    unnamedLevel.reset();
    if (!quiet) {
        out << path << " — " << title << '\n';
    }
}

void TReport::LevelStarted(const TLevelSummary& level) {
    unnamedLevel.reset();
    levels += level.found ? 1 : 0;
    questions += level.questions;
    if (!level.found) {
        // The heading of a level without a marker waits here: Found prints it before the level's
        // first finding, and if none comes it is dropped.
        unnamedLevel = level;
    } else if (!quiet) {
        out << LevelHeading(level) << '\n';
    }
}

void TReport::Found(const TFinding& finding) {
    // A finding with level 0 belongs to no level, so it leaves the heading waiting.
    if (unnamedLevel && finding.level != 0) {
        if (!quiet) {
            out << LevelHeading(*unnamedLevel) << '\n';
        }
        unnamedLevel.reset();
    }
    // The conditional yields the counter itself, not a copy, so ++ changes errors or warnings.
    ++(finding.severity == TSeverity::Error ? errors : warnings);
    out << indent << FindingLine(path, finding) << '\n';
}

void TReport::FileDone(bool read) {
    files += read ? 1 : 0;
    unnamedLevel.reset();
}

void TReport::Finish() {
    if (!quiet) {
        out << "Итого: ошибок: " << errors << ", предупреждений: " << warnings
            << " (файлов: " << files << ", уровней: " << levels << ", вопросов: " << questions
            << ")\n";
    }
}
