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

constexpr int kFileRole = Qt::UserRole;
constexpr int kThumbnailScale = 2; // a cell is small to judge on a desktop
// The checker names every missing picture; the strip shows the first ones.
constexpr int kMostThumbnails = 60;

QIcon Thumbnail(const QString& path, const QStyle& style, QString& problem) {
    QFileInfo file(path);
    if (!file.isFile()) {
        problem = QStringLiteral("нет");
        return style.standardIcon(QStyle::SP_MessageBoxCritical);
    }
    try {
        // Only the part a cell shows: a whole 8192 x 8192 picture would take 192 MiB, and a
        // picture of too many scans is refused here as in the program.
        const QImage image =
            ToQImage(TPicture::Load(path.toStdString()).Part({0, 0, kCellSide, kCellSide}));
        QPixmap shown(kCellSide * kThumbnailScale, kCellSide * kThumbnailScale);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        painter.scale(kThumbnailScale, kThumbnailScale);
        painter.drawImage(0, 0, image); // top-left and cut off, as a cell draws it
        return QIcon(shown);
    } catch (const TPictureError& error) {
        problem = QString::fromStdString(error.what());
        return style.standardIcon(QStyle::SP_MessageBoxCritical);
    }
}

} // namespace

TOverviewPage::TOverviewPage(QWidget* parent, TLessonsModel& model)
    : QWidget(parent), model(model), tree(new QTreeView), pictures(new QListWidget),
      addButton(new QPushButton(QStringLiteral("&Добавить картинку…"))),
      replaceButton(new QPushButton(QStringLiteral("&Заменить выбранную…"))) {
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
    pictureButtons->addWidget(new QLabel(QStringLiteral("Картинки, которые покажут вопросы, и "
                                                        "заглушка между вопросами:")),
                              1);
    pictureButtons->addWidget(addButton);
    pictureButtons->addWidget(replaceButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree, 1);
    layout->addLayout(pictureButtons);
    layout->addWidget(pictures);

    const auto chooseFinding = [this](const QModelIndex& index) {
        const QString file = index.data(TFindingsModel::kFileRole).toString();
        if (findingChosen && !file.isEmpty()) {
            findingChosen(file, index.data(TFindingsModel::kLineRole).toInt());
        }
    };
    connect(tree, &QTreeView::activated, this, chooseFinding);
    connect(&model, &TLessonsModel::FolderChecked, this, [this] {
        tree->expandAll();
        ShowPictures(this->model.ShownFolder(), this->model.CheckedFolder());
    });
    connect(pictures, &QListWidget::itemSelectionChanged, this,
            [this] { replaceButton->setEnabled(!pictures->selectedItems().isEmpty()); });
    connect(addButton, &QPushButton::clicked, this, [this] {
        if (pictureChosen) {
            pictureChosen(QString());
        }
    });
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

void TOverviewPage::ShowPictures(const QString& folder, const std::vector<TCheckedFile>& files) {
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
    const QStringList present = QDir(folder + "/" + QString::fromStdString(kDataFolder))
                                    .entryList({QStringLiteral("*.jpg")}, QDir::Files);
    for (const QString& name : present) {
        bool number = false;
        const int value = name.chopped(4).toInt(&number);
        if (number && value > 0 && value <= kMostThumbnails &&
            QString::number(value) + QStringLiteral(".jpg") == name) {
            numbers.insert(value);
        }
    }
    pictures->clear();
    const auto add = [&](const QString& file, const QString& caption) {
        QString problem;
        const QIcon icon = Thumbnail(folder + "/" + file, *style(), problem);
        auto* item = new QListWidgetItem(
            icon, problem.isEmpty() ? caption : caption + QStringLiteral("\n") + problem, pictures);
        item->setData(kFileRole, file);
        item->setToolTip(problem.isEmpty() ? file : file + QStringLiteral(": ") + problem);
    };
    for (int number : numbers) {
        add(QString::fromStdString(PictureFileFor(number)), QStringLiteral("%1.jpg").arg(number));
    }
    if (shown > kMostThumbnails) {
        new QListWidgetItem(QStringLiteral("…и ещё до %1.jpg").arg(shown), pictures);
    }
    add(QString::fromStdString(kPlaceholderFile), QStringLiteral("заглушка"));
}
