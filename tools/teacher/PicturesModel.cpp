/*
 * Builds the rows of the pictures tree and finds them again by the data roles they carry. Show
 * clears the model and appends file, level and question rows, then the placeholder row. Pictures
 * reads the picture names back out of those rows, and SetThumbnail stores an image on the rows
 * whose name matches. Both walk the tree through ForEachRow, so a row without kPictureRole takes
 * no part in the thumbnails.
 */
#include "PicturesModel.h"

#include "quiz/Rules.h"

#include <algorithm>

namespace {

QStandardItem* Row(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// Drops the folder: "ris/2.jpg" becomes "2.jpg". A name without a slash comes back whole, because
// npos + 1 wraps to 0.
QString Named(const std::string& picture) {
    return QString::fromStdString(picture.substr(picture.find('/') + 1));
}

} // namespace

// Questions 1 and 2 pass the indexes 0 and 1, which both stand for 1.jpg; question 3 passes 2. The
// max keeps a question of 0 from giving a negative index.
std::string PictureForQuestion(int question) { return PictureFileFor(std::max(0, question - 1)); }

TPicturesModel::TPicturesModel(QObject* parent) : QStandardItemModel(parent) {}

void TPicturesModel::Show(const std::vector<TCheckedFile>& files,
                          const std::set<std::string>& present) {
    // This drops the header labels together with the rows, so they are set again next. The model's
    // reset signal goes out here, while the tree is still empty.
    clear();
    setHorizontalHeaderLabels({QStringLiteral("Вопрос и картинка, которую увидит ребёнок")});
    longest = 0;
    const auto questionRow = [&](int question) {
        const std::string picture = PictureForQuestion(question);
        QStandardItem* row =
            Row(QStringLiteral("вопрос %1: %2%3")
                    .arg(question)
                    .arg(Named(picture))
                    .arg(present.contains(picture) ? QString() : QStringLiteral(" — файла нет")));
        row->setData(QString::fromStdString(picture), kPictureRole);
        row->setData(question, kQuestionRole);
        return row;
    };
    for (const TCheckedFile& file : files) {
        if (file.levels.empty()) {
            continue; // the placeholder's own entry
        }
        QStandardItem* fileRow = Row(QString::fromStdString(file.title) + QStringLiteral(" — ") +
                                     QString::fromStdString(file.path));
        invisibleRootItem()->appendRow(fileRow);
        for (const TCheckedLevel& level : file.levels) {
            if (!level.found) {
                continue;
            }
            // Takes the full count, even past kMostQuestions, because the number for the next
            // question is worked out from it.
            longest = std::max(longest, level.questions);
            QStandardItem* levelRow = Row(QStringLiteral("Уровень %1: вопросов: %2")
                                              .arg(QChar(level.digit))
                                              .arg(level.questions));
            fileRow->appendRow(levelRow);
            for (int question = 1; question <= std::min(level.questions, kMostQuestions);
                 ++question) {
                levelRow->appendRow(questionRow(question));
            }
            // With 75 questions the level gets 60 question rows and one more that says 15 are
            // left, up to 74.jpg. That row has no kPictureRole, so Pictures does not report what
            // lies behind it.
            if (level.questions > kMostQuestions) {
                levelRow->appendRow(Row(QStringLiteral("…и ещё %1 вопросов, до картинки %2")
                                            .arg(level.questions - kMostQuestions)
                                            .arg(Named(PictureForQuestion(level.questions)))));
            }
        }
    }
    QStandardItem* placeholder =
        Row(QStringLiteral("заглушка между вопросами: ") + Named(kPlaceholderFile));
    placeholder->setData(QString::fromStdString(kPlaceholderFile), kPictureRole);
    placeholder->setData(0, kQuestionRole);
    invisibleRootItem()->appendRow(placeholder);
}

void TPicturesModel::ForEachRow(const std::function<void(QStandardItem&)>& visit) const {
    const std::function<void(QStandardItem&)> walk = [&](QStandardItem& item) {
        visit(item);
        for (int i = 0; i < item.rowCount(); ++i) {
            walk(*item.child(i));
        }
    };
    // The walk starts at the invisible root, which is visited too; it holds no picture name.
    walk(*invisibleRootItem());
}

std::set<std::string> TPicturesModel::Pictures() const {
    std::set<std::string> pictures;
    ForEachRow([&](QStandardItem& item) {
        const QString picture = item.data(kPictureRole).toString();
        if (!picture.isEmpty()) {
            pictures.insert(picture.toStdString());
        }
    });
    return pictures;
}

void TPicturesModel::SetThumbnail(const std::string& picture, const QImage& image,
                                  const QString& problem) {
    const QString named = QString::fromStdString(picture);
    ForEachRow([&](QStandardItem& item) {
        // Several levels can show the same picture, so the walk goes on after the first match.
        if (item.data(kPictureRole).toString() == named) {
            // A null image clears an earlier thumbnail instead of leaving it beside the new
            // problem text.
            item.setData(image.isNull() ? QVariant() : QVariant(image), Qt::DecorationRole);
            item.setData(problem, kProblemRole);
            item.setToolTip(problem.isEmpty() ? named : named + QStringLiteral(": ") + problem);
        }
    });
}
