#pragma once
#include "FolderFindings.h"

#include <QImage>
#include <QStandardItemModel>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Which picture the child sees at each question, as an item model for the «Картинки» page: each
// task file, its levels, and their questions by position with the picture a run shows there
// (the first two questions 1.jpg, question n from 2 on the picture n − 1), then the placeholder
// that blanks the boards between questions. A level of many questions lists its first
// kMostQuestions. The thumbnails are decoded elsewhere and handed in as they come.
class TPicturesModel : public QStandardItemModel {
public:
    static constexpr int kMostQuestions = 60;
    static constexpr int kPictureRole = Qt::UserRole;      // "ris/2.jpg"
    static constexpr int kQuestionRole = Qt::UserRole + 1; // from 1; 0 for no question's row
    static constexpr int kProblemRole = Qt::UserRole + 2;  // why the picture does not show

    explicit TPicturesModel(QObject* parent);

    // present: the picture files of the data folder, "ris/3.jpg".
    void Show(const std::vector<TCheckedFile>& files, const std::set<std::string>& present);
    // The pictures that the rows show, each once.
    std::set<std::string> Pictures() const;
    // What a cell shows of picture, or empty with why it does not show.
    void SetThumbnail(const std::string& picture, const QImage& image, const QString& problem);
    // The most questions of any level.
    int LongestLevel() const { return longest; }

private:
    void ForEachRow(const std::function<void(QStandardItem&)>& visit) const;

    int longest = 0;
};

// The picture file that question (from 1) of a run shows: "ris/1.jpg" for the first two.
std::string PictureForQuestion(int question);
