#pragma once
#include "FolderFindings.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// One task file as text, checked by the checker as the teacher types, with the findings beside
// it; saved as the program reads it, in CP1251 with CR LF line ends, never losing what was there.
class TTaskEditor : public QWidget {
public:
    // folder: the one that holds "ris"; taskFile: "ris/slog.plv"
    TTaskEditor(QWidget* parent, QString caption, QString taskFile);

    void Open(const QString& folder); // reads the file; a missing one opens empty
    // Throws TUnencodableText for text CP1251 cannot hold, which is then left unsaved, and
    // TSaveError; the file on disk is then as it was.
    void Save();
    bool IsModified() const;
    void GoToLine(int line); // from 1

    const QString& Caption() const { return caption; }
    const QString& TaskFile() const { return taskFile; }
    QPlainTextEdit* Text() const { return text; }
    QListWidget* Findings() const { return findings; }
    void CheckNow(); // what the timer does a moment after the last key

    // A seam for the tests: runs once the new file is written and flushed, before the rename.
    void SetBeforeRename(std::function<void()> hook) { beforeRename = std::move(hook); }
    // Called after a save, so that the overview shows what was saved.
    void SetSavedHandler(std::function<void()> handler) { saved = std::move(handler); }

private:
    void ShowFindings(const TCheckedFile& file);
    void ShowNote();
    void FindingChosen(QListWidgetItem* item);

    QString caption;
    QString taskFile;
    QString folder;
    QString note; // what the last read changed in the file's form
    QPlainTextEdit* text;
    QListWidget* findings;
    QLabel* status;
    QPushButton* saveButton;
    QTimer* checkTimer;
    std::function<void()> saved;
    std::function<void()> beforeRename;
};
