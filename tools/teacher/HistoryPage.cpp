/*
 * Lets the user pick a task file, lists its saved versions and shows the text of the selected one.
 * Control runs one way: the combo box calls ShowFile, which gives the list that file's history
 * model, and a new current row or a reset of that model calls ShowVersion. ShowVersion takes its
 * state afresh from the list's current row, so it can be called at any time. Bringing a version
 * back is left to the bringBack callback.
 */
#include "HistoryPage.h"

#include "LessonsModel.h"
#include "qtshared/ErrorBox.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>

THistoryPage::THistoryPage(QWidget* parent, TLessonsModel& model)
    : QWidget(parent), model(model), files(new QComboBox), versions(new QListView),
      shown(new QPlainTextEdit),
      bringBackButton(new QPushButton(QStringLiteral("&Вернуть эту версию"))) {
    // Added in order, so the combo box's index serves as the document number in the calls to the
    // model.
    for (int i = 0; i < TLessonsModel::kDocuments; ++i) {
        files->addItem(model.Caption(i) + QStringLiteral(" — ") + model.TaskFile(i));
    }
    files->setAccessibleName(QStringLiteral("Файл"));
    versions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    versions->setAccessibleName(QStringLiteral("Версии файла"));
    shown->setReadOnly(true);
    shown->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    shown->setLineWrapMode(QPlainTextEdit::NoWrap);
    shown->setAccessibleName(QStringLiteral("Текст версии"));
    bringBackButton->setEnabled(false);
    bringBackButton->setToolTip(
        QStringLiteral("Файл станет таким, как в этой версии; нынешний тоже останется в истории"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Что было в файле до каждого сохранения, "
                                             "исправления и «Не сохранять» (последние 20):")),
                   1);
    top->addWidget(files);
    auto* splitter = new QSplitter;
    splitter->addWidget(versions);
    splitter->addWidget(shown);
    splitter->setStretchFactor(1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bringBackButton);
    // Setting the layout on the page makes it the parent of the widgets created above without one,
    // so it deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // Connected after the items are added, since the first item already changes the current index.
    // The first file is therefore shown by the explicit call at the end.
    connect(files, &QComboBox::currentIndexChanged, this,
            [this](int document) { ShowFile(document); });
    connect(bringBackButton, &QPushButton::clicked, this, [this] {
        const QString version =
            versions->currentIndex().data(TLessonsModel::kVersionRole).toString();
        // Without a callback or a selected version the click does nothing.
        if (bringBack && !version.isEmpty()) {
            bringBack(files->currentIndex(), version);
        }
    });
    ShowFile(0);
}

void THistoryPage::ShowFile(int document) {
    // A view does not delete the selection model it made for the model it showed before.
    QItemSelectionModel* previous = versions->selectionModel();
    versions->setModel(model.History(document));
    // Deleted only once the view has its new selection model and no longer uses this one.
    delete previous;
    // setModel makes a new selection model, so this connection has to be made again for each file;
    // the old one went with the deleted object.
    connect(versions->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { ShowVersion(); });
    // Otherwise a reset of a file shown earlier would still refresh the page, and each switch
    // would add one more connection.
    disconnect(shownReset);
    // A reset drops the current row without a currentChanged signal, so the text and the button
    // would stay out of date.
    shownReset = connect(model.History(document), &QAbstractItemModel::modelReset, this,
                         [this] { ShowVersion(); });
    // Brings the text and the button into line with the new list, clearing what the previous file
    // left.
    ShowVersion();
}

void THistoryPage::ShowVersion() {
    // With no current row the data is an invalid variant, which becomes an empty string; empty
    // therefore means nothing is selected.
    const QString version = versions->currentIndex().data(TLessonsModel::kVersionRole).toString();
    bringBackButton->setEnabled(!version.isEmpty());
    // Cleared before reading: if VersionText throws, the pane stays empty and does not show
    // another version's text.
    shown->clear();
    if (!version.isEmpty()) {
        TErrorBox::Guard(
            [&] { shown->setPlainText(model.VersionText(files->currentIndex(), version)); });
    }
}
