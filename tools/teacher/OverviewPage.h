#pragma once
#include "FolderFindings.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QListWidget;
class QPushButton;
class QTreeView;
class TLessonsModel;

// The folder at a glance: each task file with its levels, question counts and every finding of
// the checker, grouped by file and level as tikvara-check prints them, and the pictures that
// the runs show, as the program's own decoder draws them.
class TOverviewPage : public QWidget {
public:
    TOverviewPage(QWidget* parent, TLessonsModel& model);

    // Called with the task file ("ris/slog.plv") and line of a finding the teacher chooses.
    void SetFindingHandler(std::function<void(const QString&, int)> handler);
    // Called with the picture's file ("ris/3.jpg") to replace it.
    void SetPictureHandler(std::function<void(const QString&)> handler);

    QTreeView* Findings() const { return tree; }
    QListWidget* Pictures() const { return pictures; }

private:
    void ShowPictures(const std::vector<TCheckedFile>& files);

    TLessonsModel& model;
    QTreeView* tree;
    QListWidget* pictures;
    QPushButton* replaceButton;
    std::function<void(const QString&, int)> findingChosen;
    std::function<void(const QString&)> pictureChosen;
};
