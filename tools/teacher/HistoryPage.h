#pragma once
#include <QWidget>
#include <functional>

class QComboBox;
class QListView;
class QPlainTextEdit;
class QPushButton;
class TLessonsModel;

// The «История» page: the versions kept of each task file, a view over the lessons model's
// history, with the text of the version chosen and the way to bring it back.
class THistoryPage : public QWidget {
public:
    THistoryPage(QWidget* parent, TLessonsModel& model);

    // Called with the task file's index and the version chosen to bring back.
    void SetBringBackHandler(std::function<void(int, const QString&)> handler) {
        bringBack = std::move(handler);
    }
    QComboBox* Files() const { return files; }
    QListView* Versions() const { return versions; }
    QPlainTextEdit* Shown() const { return shown; }

private:
    void ShowFile(int document);
    void ShowVersion();

    TLessonsModel& model;
    QComboBox* files;
    QListView* versions;
    QPlainTextEdit* shown;
    QPushButton* bringBackButton;
    std::function<void(int, const QString&)> bringBack;
    QMetaObject::Connection shownReset; // of the history shown
};
