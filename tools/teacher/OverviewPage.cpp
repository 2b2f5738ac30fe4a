/*
 * Shows the checked folder as a tree of findings above a strip of picture thumbnails, and passes
 * the teacher's choices to two handlers set from outside. The model drives it: a finished folder
 * check or newly made thumbnails make ShowPictures build the strip afresh. ShowPictures draws what
 * the model already has and then asks it for the thumbnails wanted, whose arrival brings the next
 * rebuild. The page keeps no pictures or findings of its own, so the model must outlive it.
 */
#include "OverviewPage.h"

#include "FindingIcons.h"
#include "FindingsModel.h"
#include "LessonsModel.h"
#include "picture/Picture.h"
#include "qtshared/QtImage.h"
#include "quiz/Boards.h"
#include "quiz/Rules.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace {

// The role of the strip's own items. The tree's rows are asked with TFindingsModel::kFileRole
// instead, so the class name must stay there.
constexpr int kFileRole = Qt::UserRole;
constexpr int kThumbnailScale = 2; // a cell is small to judge on a desktop
// The checker names every missing picture; the strip shows the first ones.
constexpr int kMostThumbnails = 60;

// What a cell shows, larger, or the error icon with why nothing shows; nullopt until it is made.
QIcon Thumbnail(const std::map<std::string, TThumbnail>& made, const std::string& file,
                const QStyle& style, QString& problem) {
    // The problem text tells the caller which case it got: "…" with an empty icon while the
    // thumbnail is not made, the decoder's reason with the error icon, or left untouched when
    // there is an image to show.
    const auto found = made.find(file);
    if (found == made.end()) {
        problem = QStringLiteral("…");
        return {};
    }
    if (found->second.image.isNull()) {
        problem = found->second.problem;
        return style.standardIcon(QStyle::SP_MessageBoxCritical);
    }
    QPixmap shown(kCellSide * kThumbnailScale, kCellSide * kThumbnailScale);
    // A new pixmap holds undefined pixels. Clearing it keeps the part that a small picture does
    // not cover transparent.
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    painter.scale(kThumbnailScale, kThumbnailScale);
    painter.drawImage(0, 0, found->second.image); // top-left and cut off, as a cell draws it
    return QIcon(shown);
}

} // namespace

TOverviewPage::TOverviewPage(QWidget* parent, TLessonsModel& model)
    : QWidget(parent), model(model), tree(new QTreeView), pictures(new QListWidget),
      replaceButton(new QPushButton(QStringLiteral("&Заменить выбранную…"))) {
    // The tree sees the findings through TFindingIcons, so its indexes belong to that model. The
    // handler below therefore asks them for data by role and does not pass them to the findings
    // model.
    tree->setModel(new TFindingIcons(this, model.FolderFindings()));
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setWordWrap(true);
    tree->setAccessibleName(QStringLiteral("Файлы, уровни и что найдено"));

    pictures->setViewMode(QListView::IconMode);
    pictures->setIconSize(QSize(kCellSide * kThumbnailScale, kCellSide * kThumbnailScale));
    pictures->setMovement(QListView::Static);
    pictures->setResizeMode(QListView::Adjust);
    pictures->setWrapping(false);
    pictures->setFixedHeight(kCellSide * kThumbnailScale + 60);
    pictures->setAccessibleName(QStringLiteral("Картинки"));
    replaceButton->setEnabled(false);

    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(
        new QLabel(QStringLiteral("Картинки, которые покажут вопросы, и заглушка между "
                                  "вопросами; какой вопрос что покажет — на странице «Картинки»:")),
        1);
    pictureButtons->addWidget(replaceButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree, 1);
    layout->addLayout(pictureButtons);
    layout->addWidget(pictures);

    // A row that gives no file name is ignored, and so is a choice made before SetFindingHandler
    // was called.
    const auto chooseFinding = [this](const QModelIndex& index) {
        const QString file = index.data(TFindingsModel::kFileRole).toString();
        if (findingChosen && !file.isEmpty()) {
            findingChosen(file, index.data(TFindingsModel::kLineRole).toInt());
        }
    };
    connect(tree, &QTreeView::activated, this, chooseFinding);
    // The lambdas write this->model because the constructor's parameter hides the member of the
    // same name, and they capture just this. Expanding again after a check also reopens rows the
    // teacher had folded.
    connect(&model, &TLessonsModel::FolderChecked, this, [this] {
        tree->expandAll();
        ShowPictures(this->model.CheckedFolder());
    });
    connect(&model, &TLessonsModel::ThumbnailsChanged, this,
            [this] { ShowPictures(this->model.CheckedFolder()); });
    // Rebuilding the strip clears its selection, so the button goes grey again until the teacher
    // picks another picture.
    connect(pictures, &QListWidget::itemSelectionChanged, this,
            [this] { replaceButton->setEnabled(!pictures->selectedItems().isEmpty()); });
    connect(replaceButton, &QPushButton::clicked, this, [this] {
        if (pictureChosen && !pictures->selectedItems().isEmpty()) {
            pictureChosen(pictures->selectedItems().front()->data(kFileRole).toString());
        }
    });
}

void TOverviewPage::SetFindingHandler(std::function<void(const QString&, int)> handler) {
    findingChosen = std::move(handler);
}

void TOverviewPage::SetPictureHandler(std::function<void(const QString&)> handler) {
    pictureChosen = std::move(handler);
}

void TOverviewPage::ShowPictures(const std::vector<TCheckedFile>& files) {
    // The highest picture number that the questions of any level reach. It stays 0 when no level
    // was checked, and the strip then has the pictures present in the folder and the placeholder.
    int shown = 0;
    for (const TCheckedFile& file : files) {
        for (const TCheckedLevel& level : file.levels) {
            shown = std::max(shown, LastPictureFor(level.questions));
        }
    }
    std::set<int> numbers;
    for (int number = 1; number <= std::min(shown, kMostThumbnails); ++number) {
        numbers.insert(number);
    }
    // Pictures that no run shows yet stay in sight, so that the teacher can replace them.
    for (const std::string& picture : model.PresentPictures()) {
        // Cuts the folder and the slash after it: "ris/3.jpg" becomes "3.jpg".
        const QString name = QString::fromStdString(picture.substr(kDataFolder.size() + 1));
        bool number = false;
        const int value = name.chopped(4).toInt(&number);
        // Building the name again from the number lets through just the exact spelling: "03.jpg"
        // also reads as 3, but "3.jpg" differs from it, so it is skipped. The set drops numbers
        // already added above.
        if (number && value > 0 && value <= kMostThumbnails &&
            QString::number(value) + QStringLiteral(".jpg") == name) {
            numbers.insert(value);
        }
    }
    pictures->clear();
    std::set<std::string> wanted;
    const auto add = [&](const QString& file, const QString& caption) {
        QString problem;
        // Thumbnails that are already made are asked for too, since the model also renews those
        // whose files have changed.
        wanted.insert(file.toStdString());
        const QIcon icon = Thumbnail(model.Thumbnails(), file.toStdString(), *style(), problem);
        auto* item = new QListWidgetItem(
            icon, problem.isEmpty() ? caption : caption + QStringLiteral("\n") + problem, pictures);
        item->setData(kFileRole, file);
        item->setToolTip(problem.isEmpty() ? file : file + QStringLiteral(": ") + problem);
    };
    for (int number : numbers) {
        add(QString::fromStdString(PictureFileFor(number)), QStringLiteral("%1.jpg").arg(number));
    }
    // With 75 pictures needed, the loop above stops at 60 and this item says that they go on to
    // 75.jpg. It has text alone, with no icon.
    if (shown > kMostThumbnails) {
        new QListWidgetItem(QStringLiteral("…и ещё до %1.jpg").arg(shown), pictures);
    }
    add(QString::fromStdString(kPlaceholderFile), QStringLiteral("заглушка"));
    // Asked once, with the whole set, after the strip is built. Until an answer comes, the items
    // not made yet show "…".
    model.WantThumbnails(wanted);
}
