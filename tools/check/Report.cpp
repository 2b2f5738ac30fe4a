#include "Report.h"

#include <ostream>
#include <string>
#include <utility>

namespace {

std::string FindingLine(const std::string& path, const TFinding& finding, char level) {
    std::string line = path;
    if (finding.line > 0) {
        line += ":" + std::to_string(finding.line);
    }
    line += ": ";
    if (level != 0) {
        line += std::string("уровень ") + level + ": ";
    }
    line += finding.severity == TSeverity::Error ? "ошибка: " : "предупреждение: ";
    return line + finding.text;
}

std::string PicturesNeeded(int questions) {
    if (questions == 0) {
        return "";
    }
    // Question n shows picture n - 1, and the first two questions share the first picture.
    const int last = questions > 1 ? questions - 1 : 1;
    return last == 1 ? ", картинка 1.jpg" : ", картинки 1.jpg–" + std::to_string(last) + ".jpg";
}

std::string LevelHeading(const TLevelResult& level) {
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

struct TCounts {
    int errors = 0;
    int warnings = 0;
    int files = 0;
    int levels = 0;
    int questions = 0;

    void Count(const std::vector<TFinding>& findings) {
        for (const TFinding& finding : findings) {
            ++(finding.severity == TSeverity::Error ? errors : warnings);
        }
    }
};

} // namespace

void TReport::Add(TFileResult file) { files.push_back(std::move(file)); }

void TReport::Print(std::ostream& out, bool quiet) const {
    const std::string indent = quiet ? "" : "    ";
    TCounts counts;
    for (const TFileResult& file : files) {
        if (!quiet) {
            out << file.path << " — " << file.title << '\n';
        }
        counts.Count(file.findings);
        counts.files += file.read ? 1 : 0;
        for (const TFinding& finding : file.findings) {
            out << indent << FindingLine(file.path, finding, 0) << '\n';
        }
        for (const TLevelResult& level : file.levels) {
            // A level whose marker the file's own fault hides has nothing more to say.
            if (!level.found && level.findings.empty()) {
                continue;
            }
            if (!quiet) {
                out << LevelHeading(level) << '\n';
            }
            counts.Count(level.findings);
            counts.levels += level.found ? 1 : 0;
            counts.questions += level.questions;
            for (const TFinding& finding : level.findings) {
                out << indent << FindingLine(file.path, finding, level.digit) << '\n';
            }
        }
    }
    if (!quiet) {
        out << "Итого: ошибок: " << counts.errors << ", предупреждений: " << counts.warnings
            << " (файлов: " << counts.files << ", уровней: " << counts.levels
            << ", вопросов: " << counts.questions << ")\n";
    }
}

bool TReport::HasErrors() const {
    for (const TFileResult& file : files) {
        TCounts counts;
        counts.Count(file.findings);
        for (const TLevelResult& level : file.levels) {
            counts.Count(level.findings);
        }
        if (counts.errors > 0) {
            return true;
        }
    }
    return false;
}
