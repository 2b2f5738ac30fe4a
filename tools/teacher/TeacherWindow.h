#pragma once
#include <QMainWindow>
#include <QString>
#include <array>

class QTabWidget;
class QTextBrowser;
class TOverviewPage;
class TTaskEditor;

// The teacher's window: one data folder at a glance, its four task files in editors that check
// as the teacher types, its pictures, the safe fixes, and the program started on it to try.
class TTeacherWindow : public QMainWindow {
public:
    explicit TTeacherWindow(QString programPath);

    void OpenFolder(const QString& folder); // the one that holds "ris"
    const QString& Folder() const { return folder; }
    void Refresh(); // checks the whole folder again

    // The teacher's requests; each throws with the teacher's message.
    QString AddPicture(const QString& source); // returns the file written, "ris/10.jpg"
    void ReplacePicture(const QString& file, const QString& source);
    QString FixAll(); // the report of what was changed
    void TryIt() const;

    TOverviewPage* Overview() const { return overview; }
    TTaskEditor* Editor(int operation) const { return editors.at(operation); } // menu order
    QTabWidget* Tabs() const { return tabs; }
    QTextBrowser* Help() const { return help; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ChooseFolder();
    void ChoosePicture(const QString& file);
    void ShowFinding(const QString& taskFile, int line);
    bool SettleUnsaved(const QString& question); // false: the teacher cancelled
    void ShowHelp();

    QString programPath;
    QString folder;
    QTabWidget* tabs;
    TOverviewPage* overview;
    std::array<TTaskEditor*, 4> editors{};
    QTextBrowser* help;
};
