/*
 * Lays out the tree of questions with three buttons and turns what the teacher picks into one
 * number for the put handler. The current row gives its own question, the next button gives one
 * past the longest level, and the placeholder button gives 0. The handler is set after
 * construction, so it is tested before every call.
 */
#include "PicturesPage.h"

#include "LessonsModel.h"
#include "PicturesModel.h"
#include "WhoseLessons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TPicturesPage::TPicturesPage(QWidget* parent, TLessonsModel& model)
    : QWidget(parent), model(model), questions(new QTreeView),
      explanation(new QLabel(QStringLiteral(
          "Первые два вопроса уровня показывают картинку 1.jpg, вопрос 3 — картинку 2.jpg, и "
          "дальше каждый вопрос n — картинку n − 1. Выберите вопрос и поставьте на него фото: оно "
          "будет уменьшено до клетки и записано под нужным номером; прежняя картинка останется в "
          "истории версий."))),
      putButton(new QPushButton(QStringLiteral("&Поставить фото на вопрос…"))),
      nextButton(new QPushButton(QStringLiteral("Фото для &следующего вопроса…"))),
      placeholderButton(new QPushButton(QStringLiteral("Заменить &заглушку…"))) {
    // Must come before selectionModel() is used below, since setting a model gives the view a new
    // selection model.
    questions->setModel(model.Pictures());
    questions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    questions->setIconSize(QSize(41, 41));
    questions->setAccessibleName(QStringLiteral("Вопросы и их картинки"));
    explanation->setWordWrap(true);
    // Stays off until a question's row becomes current; the handler of currentChanged below
    // switches it.
    putButton->setEnabled(false);
    nextButton->setProperty(kWritesProperty, true);
    placeholderButton->setProperty(kWritesProperty, true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(putButton);
    buttons->addWidget(nextButton);
    buttons->addWidget(placeholderButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(questions, 1);
    layout->addLayout(buttons);

    // The reset comes from the clear() at the start of TPicturesModel::Show, before the rows are
    // appended, so the tree is expanded again on FolderChecked.
    connect(model.Pictures(), &QAbstractItemModel::modelReset, questions, &QTreeView::expandAll);
    connect(&model, &TLessonsModel::FolderChecked, questions, &QTreeView::expandAll);
    connect(questions->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // File and level rows have no kQuestionRole and read as 0, as the placeholder
                // does, so the button is off for them.
                putButton->setEnabled(current.data(TPicturesModel::kQuestionRole).toInt() > 0);
            });
    connect(questions, &QTreeView::activated, this, [this] { Chosen(); });
    connect(putButton, &QPushButton::clicked, this, [this] { Chosen(); });
    connect(nextButton, &QPushButton::clicked, this, [this] {
        if (put) {
            // If the longest level has 34 questions, this asks for question 35, which shows
            // picture 34.
            put(this->model.Pictures()->LongestLevel() + 1);
        }
    });
    connect(placeholderButton, &QPushButton::clicked, this, [this] {
        if (put) {
            put(0);
        }
    });
}

void TPicturesPage::Chosen() {
    const int question = questions->currentIndex().data(TPicturesModel::kQuestionRole).toInt();
    // Activating a row does not depend on the button's state, so file, level and placeholder rows
    // are turned away here as well.
    if (put && question > 0) {
        put(question);
    }
}
