/*
 * Checks how captions in one menu level receive their "&" markers so that no two share a
 * character. Rule_data pairs a caption list with the list expected from WithAccelerators, and Rule
 * compares the two whole, so position matters as well as text. MenuItems then runs
 * GiveAccelerators on the actions of a real QMenu, where the result is written back into the
 * actions.
 */
#include "Accelerators.h"

#include <QAction>
#include <QMenu>
#include <QTest>

class TAcceleratorsTest : public QObject {
    Q_OBJECT

private slots:
    void Rule_data();
    void Rule();
    void MenuItems();
};

void TAcceleratorsTest::Rule_data() {
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("marked");

    QTest::newRow("level items take their digits")
        << QStringList{"1 уровень", "2 уровень", "3 уровень"}
        << QStringList{"&1 уровень", "&2 уровень", "&3 уровень"};
    QTest::newRow("Cyrillic captions get no marker")
        << QStringList{"Сложение", "Вычитание", "О программе"}
        << QStringList{"Сложение", "Вычитание", "О программе"};
    QTest::newRow("a kept marker takes its character first")
        << QStringList{"Open", "&Options"} << QStringList{"O&pen", "&Options"};
    // Characters are compared without case: the kept "&s" uses up "S", so "Save" moves on to "a".
    QTest::newRow("a kept marker on a lower-case letter takes the capital")
        << QStringList{"Save", "&save as"} << QStringList{"S&ave", "&save as"};
    QTest::newRow("a marker on a taken character is removed and placed again")
        << QStringList{"&Open", "&Other"} << QStringList{"&Open", "O&ther"};
    QTest::newRow("a marker outside the set is left alone")
        << QStringList{"&Сохранить", "&Сжать"} << QStringList{"&Сохранить", "&Сжать"};
    QTest::newRow("the first free character of the caption is marked")
        << QStringList{"Abc", "Abd", "Xa"} << QStringList{"&Abc", "A&bd", "&Xa"};
    QTest::newRow("digits count like letters")
        << QStringList{"1 2", "1 2"} << QStringList{"&1 2", "1 &2"};
    // In list order "Ab" takes A and leaves "A" with nothing, one caption served. With "A" first,
    // "Ab" falls back to b and both are served.
    QTest::newRow("the retry serves the unserved caption first and wins by serving more")
        << QStringList{"Ab", "A"} << QStringList{"A&b", "&A"};
    // First try: a, b, nothing. With the unserved "a" first, "ab" takes b and "ba" gets nothing:
    // again two served, so the first result stands.
    QTest::newRow("the retry keeps the first try when it serves no more")
        << QStringList{"ab", "ba", "a"} << QStringList{"&ab", "&ba", "a"};
    QTest::newRow("a literal ampersand is no marker")
        << QStringList{"Save && quit"} << QStringList{"&Save && quit"};
    QTest::newRow("an ampersand at the end is no marker")
        << QStringList{"Q&"} << QStringList{"&Q&"};
    QTest::newRow("an empty list") << QStringList{} << QStringList{};
}

void TAcceleratorsTest::Rule() {
    QFETCH(QStringList, captions);
    QFETCH(QStringList, marked);
    QCOMPARE(WithAccelerators(captions), marked);
}

// Hidden items, separators and empty captions take no part and keep no character.
void TAcceleratorsTest::MenuItems() {
    QMenu menu;
    QAction* hidden = menu.addAction(QStringLiteral("Alpha"));
    hidden->setVisible(false);
    menu.addSeparator();
    QAction* empty = menu.addAction(QString());
    QAction* visible = menu.addAction(QStringLiteral("Alpha"));
    GiveAccelerators(menu.actions());
    // Had the hidden item taken part, it would have claimed A first and the visible one would read
    // "A&lpha".
    QCOMPARE(hidden->text(), QStringLiteral("Alpha"));
    QCOMPARE(empty->text(), QString());
    QCOMPARE(visible->text(), QStringLiteral("&Alpha"));

    // A second run over captions already marked must change nothing, neither adding a marker nor
    // moving one.
    GiveAccelerators(menu.actions());
    QCOMPARE(visible->text(), QStringLiteral("&Alpha"));
}

QTEST_MAIN(TAcceleratorsTest)
#include "AcceleratorsTest.moc"
