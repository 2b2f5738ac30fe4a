/*
 * Turns checked files into rows for the findings views. ShowFile and ShowFolder both start by
 * clearing the model, then pass the findings of each file through a TFiller of its own, which
 * makes rows up to kMostShown and goes on counting past it. End comes after the last Add, since it
 * decides by the total whether a closing row is needed. Rows carry file, line and severity in
 * roles beside the text, so a view need not take the text apart.
 */
#include "FindingsModel.h"

#include "quiz/Boards.h"
#include "tools/check/Report.h"

namespace {

constexpr int kNoFinding = -1;

QString FindingText(const TFinding& finding, bool withLevel) {
    QString text;
    // Under its level's row in the folder's tree a finding still needs its line.
    if (finding.line > 0) {
        text += QStringLiteral("строка %1: ").arg(finding.line);
    }
    if (withLevel && finding.level != 0) {
        text += QStringLiteral("уровень %1: ").arg(QChar(finding.level));
    }
    // The finding's text is appended after the arg calls, so a "%1" inside it stays as it is.
    return text + QString::fromStdString(finding.text);
}

QString LevelText(const TCheckedLevel& level) {
    QString text = QStringLiteral("Уровень %1").arg(QChar(level.digit));
    if (!level.found) {
        return text + QStringLiteral(": метки нет");
    }
    text += QStringLiteral(": вопросов: %1").arg(level.questions);
    if (!level.sign.empty()) {
        text += QStringLiteral(", знак «%1»").arg(QString::fromStdString(level.sign));
    }
    if (const std::string shown = PicturesShown(level.questions); !shown.empty()) {
        text += QStringLiteral(", ") + QString::fromStdString(shown);
    }
    return text;
}

// The item has no owner until the caller appends it; the model deletes it from then on.
QStandardItem* Row(const QString& text, const QString& file, int line, int severity) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setToolTip(text);
    item->setData(file, TFindingsModel::kFileRole);
    item->setData(line, TFindingsModel::kLineRole);
    item->setData(severity, TFindingsModel::kSeverityRole);
    return item;
}

// Adds the findings under parent while fewer than kMostShown are held, and counts them all, also
// those the checker counted and did not hand over.
class TFiller {
public:
    // Within the initialisers, file is the parameter and not the member of the same name, so the
    // path and both counts come from the checked file.
    TFiller(const TCheckedFile& file, bool withLevel)
        : file(QString::fromStdString(file.path)), withLevel(withLevel),
          count(file.errorsNotHeld + file.warningsNotHeld) {}

    void Add(QStandardItem* parent, const TFinding& finding) {
        // held rises with every call, also when no row is made: the 501st finding adds no row but
        // still counts.
        if (++held <= TFindingsModel::kMostShown) {
            parent->appendRow(Row(FindingText(finding, withLevel), file, finding.line,
                                  static_cast<int>(finding.severity)));
        }
    }
    // The row that tells how many are not held.
    void End(QStandardItem* parent) const {
        // For 520 findings, 500 of them with rows, the closing row says 20 more and 520 in all.
        if (Count() > TFindingsModel::kMostShown) {
            parent->appendRow(
                Row(QStringLiteral("…и ещё %1 (всего найдено: %2); исправьте первые, и "
                                   "покажутся следующие")
                        .arg(Count() - TFindingsModel::kMostShown)
                        .arg(Count()),
                    file, 0, kNoFinding));
        }
    }
    // Complete only after the last Add.
    int Count() const { return count + held; }

private:
    QString file;
    bool withLevel;
    int count;
    int held = 0;
};

} // namespace

TFindingsModel::TFindingsModel(QObject* parent) : QStandardItemModel(parent) {}

void TFindingsModel::ShowFile(const TCheckedFile& file) {
    clear();
    const QString path = QString::fromStdString(file.path);
    // The flat list has no level rows, so each finding names its level itself.
    TFiller filler(file, true);
    QStandardItem* root = invisibleRootItem();
    for (const TFinding& finding : file.findings) {
        filler.Add(root, finding);
    }
    for (const TCheckedLevel& level : file.levels) {
        for (const TFinding& finding : level.findings) {
            filler.Add(root, finding);
        }
    }
    filler.End(root);
    count = filler.Count();
    // Findings that were counted but not held also keep this row away.
    if (count == 0) {
        root->appendRow(Row(QStringLiteral("Ошибок нет"), path, 0, kNoFinding));
    }
}

void TFindingsModel::ShowFolder(const std::vector<TCheckedFile>& files) {
    clear();
    // clear() removes the headers along with the rows, so they are set again each time.
    setHorizontalHeaderLabels({QStringLiteral("Файл, уровень, что найдено")});
    count = 0;
    for (const TCheckedFile& file : files) {
        const QString path = QString::fromStdString(file.path);
        QStandardItem* fileRow = Row(
            QString::fromStdString(file.title) + QStringLiteral(" — ") + path, path, 0, kNoFinding);
        invisibleRootItem()->appendRow(fileRow);
        // A new filler for each file gives each its own limit, shared by the file's findings and
        // those of its levels. File and level rows do not count towards it.
        TFiller filler(file, false);
        // Starting from the findings not held lets the file's row show an error even when no held
        // finding is one.
        int errors = file.errorsNotHeld;
        int warnings = file.warningsNotHeld;
        const auto add = [&](QStandardItem* parent, const TFinding& finding) {
            // The conditional picks the counter to raise. It runs before the filler's limit, so
            // findings without a row still affect the file's severity.
            ++(finding.severity == TSeverity::Error ? errors : warnings);
            filler.Add(parent, finding);
        };
        for (const TFinding& finding : file.findings) {
            add(fileRow, finding);
        }
        for (const TCheckedLevel& level : file.levels) {
            // A level whose marker the file's own fault hides has nothing more to say.
            if (!level.found && level.findings.empty()) {
                continue;
            }
            QStandardItem* levelRow = Row(LevelText(level), path, level.markerLine, kNoFinding);
            fileRow->appendRow(levelRow);
            for (const TFinding& finding : level.findings) {
                add(levelRow, finding);
            }
        }
        // The closing row goes under the file, after its levels, because the limit spans all of
        // them.
        filler.End(fileRow);
        count += filler.Count();
        // The file's row shows the worst of what it holds.
        fileRow->setData(errors > 0     ? static_cast<int>(TSeverity::Error)
                         : warnings > 0 ? static_cast<int>(TSeverity::Warning)
                                        : kNoFinding,
                         kSeverityRole);
    }
}
