#pragma once
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QTabWidget;
class QTextBrowser;
class QToolBar;
class THistoryPage;
class TLessonsModel;
class TOverviewPage;
class TPicturesPage;
class TTaskEditor;

// The teacher's window: views over the lessons model of one data folder, the folder at a glance,
// its four task files in editors that check as the teacher types, its pictures, the safe fixes,
// and the program started on it to try.
class TTeacherWindow : public QMainWindow {
public:
    explicit TTeacherWindow(QString programPath);

    void OpenFolder(const QString& folder);               // the one that holds "ris"
    void OpenFolder(const std::filesystem::path& folder); // by the bytes of its name
    QString Folder() const;
    void Refresh(); // checks the whole folder again

    // The teacher's requests; each throws with the teacher's message.
    // Puts a photo on a question (from 1), or on the placeholder for 0: returns the file written,
    // "ris/2.jpg" for question 3.
    QString PutPicture(int question, const QString& source);
    void ReplacePicture(const QString& file, const QString& source);
    // Puts photos on question and the questions after it, in the order of their names: returns
    // the files written. Nothing is written when one of them cannot be read.
    QStringList PutPictures(int question, const QStringList& sources);
    QString FixAll(); // the report of what was changed
    void TryIt() const;
    // Saves a task file, asking whose text to keep when the file changed on disk.
    void Save(int document);
    // Brings a version of a task file back, and shows the file.
    void BringBack(int document, const QString& version);

    // How the window asks the teacher: the question, the buttons' words, the index of the one
    // chosen, -1 for none. A message box unless the tests answer.
    using TAsk = std::function<int(const QString&, const QStringList&)>;
    void SetAsk(TAsk ask) { this->ask = std::move(ask); }

    TLessonsModel& Model() const { return *model; }
    TOverviewPage* Overview() const { return overview; }
    TPicturesPage* PicturesPage() const { return picturesPage; }
    THistoryPage* History() const { return history; }
    TTaskEditor* Editor(int operation) const { return editors.at(operation); } // menu order
    QTabWidget* Tabs() const { return tabs; }
    QTextBrowser* Help() const { return help; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AddActions(QToolBar* tools);
    void ChooseFolder();
    void ChoosePicture(const QString& file);
    void ChoosePictureFor(int question);
    void WritePictures(const std::vector<std::string>& files, const QStringList& sources);
    void ShowFinding(const QString& taskFile, int line);
    void OfferDraft(int document);
    void TellChangedOnDisk(int document);
    bool SettleUnsaved(const QString& question); // false: the teacher cancelled
    int Ask(const QString& question, const QStringList& buttons);
    void ShowHelp();

    QString programPath;
    TLessonsModel* model;
    QTabWidget* tabs;
    TOverviewPage* overview;
    TPicturesPage* picturesPage;
    THistoryPage* history;
    std::array<TTaskEditor*, 4> editors{};
    QTextBrowser* help;
    TAsk ask;
};
