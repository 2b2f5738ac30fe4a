#include "OverviewPage.h"

#include "picture/Picture.h"
#include "qtshared/QtImage.h"
#include "quiz/Boards.h"
#include "quiz/Rules.h"
#include "tools/check/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace {

constexpr int kFileRole = Qt::UserRole;
constexpr int kLineRole = Qt::UserRole + 1;
constexpr int kThumbnailScale = 2; // a cell is small to judge on a desktop
// The checker names every missing picture; the strip shows the first ones.
constexpr int kMostThumbnails = 60;

QString LevelText(const TCheckedLevel& level) {
    QString text = QStringLiteral("Уровень %1").arg(QChar(level.digit));
    if (!level.found) {
        return text + QStringLiteral(": метки нет");
    }
    text += QStringLiteral(": вопросов: %1").arg(level.questions);
    if (!level.sign.empty()) {
        text += QStringLiteral(", знак «%1»").arg(QString::fromStdString(level.sign));
    }
    return text;
}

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

TOverviewPage::TOverviewPage(QWidget* parent)
    : QWidget(parent), tree(new QTreeWidget), pictures(new QListWidget),
      addButton(new QPushButton(QStringLiteral("&Добавить картинку…"))),
      replaceButton(new QPushButton(QStringLiteral("&Заменить выбранную…"))) {
    tree->setColumnCount(2);
    tree->setHeaderLabels({QStringLiteral("Файл, уровень, что найдено"), QStringLiteral("Строка")});
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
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

    const auto chooseFinding = [this](QTreeWidgetItem* item) {
        const QString file = item->data(0, kFileRole).toString();
        if (findingChosen && !file.isEmpty()) {
            findingChosen(file, item->data(0, kLineRole).toInt());
        }
    };
    connect(tree, &QTreeWidget::itemActivated, this, chooseFinding);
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

void TOverviewPage::Show(const QString& folder, const std::vector<TCheckedFile>& files) {
    tree->clear();
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon cleanIcon = style()->standardIcon(QStyle::SP_DialogApplyButton);
    for (const TCheckedFile& file : files) {
        const QString path = QString::fromStdString(file.path);
        auto* fileItem = new QTreeWidgetItem(
            tree, {QString::fromStdString(file.title) + QStringLiteral(" — ") + path});
        fileItem->setData(0, kFileRole, path);
        int errors = 0;
        int warnings = 0;
        const auto addFinding = [&](QTreeWidgetItem* parent, const TFinding& finding) {
            auto* item = new QTreeWidgetItem(
                parent, {QString::fromStdString(finding.text),
                         finding.line > 0 ? QString::number(finding.line) : QString()});
            item->setIcon(0, finding.severity == TSeverity::Error ? errorIcon : warningIcon);
            item->setData(0, kFileRole, path);
            item->setData(0, kLineRole, finding.line);
            item->setToolTip(0, item->text(0));
            ++(finding.severity == TSeverity::Error ? errors : warnings);
        };
        for (const TFinding& finding : file.findings) {
            addFinding(fileItem, finding);
        }
        for (const TCheckedLevel& level : file.levels) {
            // A level whose marker the file's own fault hides has nothing more to say.
            if (!level.found && level.findings.empty()) {
                continue;
            }
            QString text = LevelText(level);
            if (const std::string shown = PicturesShown(level.questions); !shown.empty()) {
                text += QStringLiteral(", ") + QString::fromStdString(shown);
            }
            auto* levelItem = new QTreeWidgetItem(
                fileItem, {text, level.found ? QString::number(level.markerLine) : QString()});
            levelItem->setData(0, kFileRole, path);
            levelItem->setData(0, kLineRole, level.markerLine);
            for (const TFinding& finding : level.findings) {
                addFinding(levelItem, finding);
            }
        }
        fileItem->setIcon(0, errors > 0 ? errorIcon : warnings > 0 ? warningIcon : cleanIcon);
    }
    tree->expandAll();
    ShowPictures(folder, files);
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
