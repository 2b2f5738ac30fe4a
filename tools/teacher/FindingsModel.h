#pragma once
#include "FolderFindings.h"

#include <QStandardItemModel>
#include <vector>

// The checker's findings as an item model for the views of the teacher's window: a flat list for
// a task file's editor, or files, levels and findings as a tree for the overview. A file of
// faulty lines has a finding for each, so the model holds the first kMostShown of a file and a
// last row that says how many more there are.
class TFindingsModel : public QStandardItemModel {
public:
    static constexpr int kMostShown = 500;
    // The roles a view reads besides the text.
    static constexpr int kFileRole = Qt::UserRole;     // "ris/slog.plv"
    static constexpr int kLineRole = Qt::UserRole + 1; // from 1; 0 for the file or level as a whole
    static constexpr int kSeverityRole = Qt::UserRole + 2; // a TSeverity, or -1 for no finding

    explicit TFindingsModel(QObject* parent);

    // One file's findings, each as "строка 6: уровень 2: …", or one row saying there are none.
    void ShowFile(const TCheckedFile& file);
    // Every file as a row with its levels and findings below.
    void ShowFolder(const std::vector<TCheckedFile>& files);
    // How many findings the last Show had, also those not held.
    int Count() const { return count; }

private:
    int count = 0;
};
