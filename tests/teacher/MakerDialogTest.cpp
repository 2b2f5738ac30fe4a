// «Составить вопросы…» over the window's editor: the questions made go into the level's text as
// the teacher would type them, the checker finds nothing in them, and one undo takes them back.

#include "tools/teacher/MakerDialog.h"

#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tools/lessons/LessonPlan.h"
#include "tools/lessons/LevelText.h"
#include "tools/lessons/MadeLevels.h"
#include "tools/lessons/QuestionMaker.h"
#include "tools/teacher/LessonsModel.h"
#include "tools/teacher/TaskEditor.h"
#include "tools/teacher/TeacherWindow.h"

#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Passed to both Editor and IsModified, so one index has to pick out the same task in the window
// and in its model.
constexpr int kSubtraction = 1;

// Reads column 0 of the model behind the view, so rows scrolled out of sight count too. An empty
// model gives an empty list.
QStringList ListLines(const QListView& list) {
    QStringList lines;
    for (int i = 0; i < list.model()->rowCount(); ++i) {
        lines << list.model()->index(i, 0).data().toString();
    }
    return lines;
}

} // namespace

class MakerDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so each starts with its own folder, a fresh
    // window and an empty undo history.
    void init() {
        temp = std::make_unique<TTempFolder>();
        // The bytes are CP1251, where 0xB9 is "№". The literal is split after \xB9 because a hex
        // escape takes as many hex digits as follow: joined, "\xB91" would be read as one escape.
        temp->Write("ris/vuch.plv", "\xB9"
                                    "1\r\n5-3=2\r\n\r\n\xB9"
                                    "2\r\n9-1=8\r\n");
        // A picture that is missing is itself a finding with a line number, which would fail the
        // search for "строка" in the first test.
        for (int picture = 1; picture <= 9; ++picture) {
            temp->WritePicture("ris/" + std::to_string(picture) + ".jpg", {255, 0, 0});
        }
        temp->WritePicture("ris/icon.jpg", {0, 0, 200});
        window = std::make_unique<TTeacherWindow>(QStringLiteral("/bin/true"));
        window->OpenFolder(QString::fromStdString(temp->Path().string()));
        window->Model().FinishChecks();
    }
    void cleanup() {
        // The window goes before the folder it has open, so the files do not vanish under a living
        // window.
        window.reset();
        temp.reset();
    }

    // Runs the dialog with a fixed seed and works out the expected text apart from it, from the
    // same seed and rules. It holds only while the seed and the rules alone decide the questions.
    void MadeQuestionsReplaceTheLevelAndOneUndoTakesThemBack() {
        TTaskEditor& editor = *window->Editor(kSubtraction);
        const QString before = editor.Text()->toPlainText();
        TMakerDialog dialog(window.get(), TOperation::Subtraction, editor.Text());
        TQuestionRules rules = DefaultRules(TOperation::Subtraction);
        rules.count = 10;
        dialog.SetRules(rules);
        dialog.SetLevels("2");
        QVERIFY(dialog.MakeWith(5).empty());

        // A second maker with seed 5 must give the very lines the dialog put in, so no question
        // needs to be written out here.
        const std::vector<std::string> lines = TQuestionMaker(5).Make(rules).lines;
        QCOMPARE(editor.Text()->toPlainText().toStdString(),
                 WithLevel(before.toStdString(), '2', lines));
        // Checked without WithLevel, so that a mistake in that helper cannot hide: level 1 keeps
        // its one question and level 2 still follows a blank line.
        QVERIFY(editor.Text()->toPlainText().startsWith("№1\n5-3=2\n\n№2\n"));
        // The order matters: the typed text is synced first, then the checks are finished, and
        // only then are the modified mark and the findings read.
        editor.Sync();
        window->Model().FinishChecks();
        QVERIFY(window->Model().IsModified(kSubtraction));
        const QStringList findings = ListLines(*editor.Findings());
        for (const QString& finding : findings) {
            // Only findings tied to a line, those with "строка", count against the made questions;
            // other rows may stand in the list.
            QVERIFY2(!finding.contains(QStringLiteral("строка")), qPrintable(finding));
        }

        // The old lines taken out and the new ones put in have to be one undo step, or a single
        // undo would stop halfway.
        editor.Text()->undo();
        QCOMPARE(editor.Text()->toPlainText(), before);
    }

    // No SetRules here, so the dialog must start from the default rules of its operation. The file
    // has levels 1 and 2 only, so level 3 is also a case of a level being added.
    void AllThreeLevelsComeInOneEditThatOneUndoTakesBack() {
        TTaskEditor& editor = *window->Editor(kSubtraction);
        const QString before = editor.Text()->toPlainText();
        TMakerDialog dialog(window.get(), TOperation::Subtraction, editor.Text());
        dialog.SetLevels("123");
        QCOMPARE(dialog.Levels(), std::string("123"));
        dialog.MakeWith(9);

        const TQuestionRules rules = DefaultRules(TOperation::Subtraction);
        // One seed serves all three levels, so the dialog and WithMadeLevels must draw the
        // questions in the same order to agree.
        QCOMPARE(editor.Text()->toPlainText().toStdString(),
                 WithMadeLevels(before.toStdString(), "123", rules, 9).text);
        for (const char digit : {'1', '2', '3'}) {
            QCOMPARE(PlanLevel(editor.Text()->toPlainText().toStdString(), digit).size(), 10u);
        }
        editor.Text()->undo();
        QCOMPARE(editor.Text()->toPlainText(), before);
    }

    void TheWindowSaysWhoseLessonsItHasOpen() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Тиквара: задания — уроки из папки"));
        QVERIFY(!window->Editor(kSubtraction)->Text()->isReadOnly());
    }

    // Two numbers on each side give at most 2 * 2 = 4 pairs, fewer than the ten questions the
    // default rules ask for, so the maker has to throw.
    void ARangeTooNarrowChangesNothing() {
        TTaskEditor& editor = *window->Editor(kSubtraction);
        const QString before = editor.Text()->toPlainText();
        TMakerDialog dialog(window.get(), TOperation::Subtraction, editor.Text());
        TQuestionRules rules = DefaultRules(TOperation::Subtraction);
        rules.first = {1, 2};
        rules.second = {1, 2};
        dialog.SetRules(rules);
        QVERIFY_THROWS_EXCEPTION(TMakerError, dialog.MakeWith(1));
        QCOMPARE(editor.Text()->toPlainText(), before);
        // Equal text alone would also pass if an edit had been made and taken back; an empty undo
        // history shows that the document was not touched.
        QVERIFY(!editor.Text()->document()->isUndoAvailable());
    }

    // Table 4 with second numbers 1 to 6 has exactly six questions and six are asked for, so all
    // of them must come whatever the seed, in whatever order.
    void ATimesTableComesFromTheDialogsFields() {
        TMakerDialog dialog(window.get(), TOperation::Multiplication, window->Editor(2)->Text());
        TQuestionRules rules = DefaultRules(TOperation::Multiplication);
        rules.table = 4;
        rules.second = {1, 6};
        rules.count = 6;
        dialog.SetRules(rules);
        // Read back before anything is made, to show that the rules survive the way into the
        // dialog's fields and out again.
        const TQuestionRules read = dialog.Rules();
        QCOMPARE(read.table, std::optional<int>(4));
        QCOMPARE(read.count, 6);
        QCOMPARE(read.second.high, 6);
        dialog.MakeWith(2);
        const QString text = window->Editor(2)->Text()->toPlainText();
        for (int k = 1; k <= 6; ++k) {
            // The line end closes the answer: for k = 3 the text must hold "4*3=12" and nothing
            // more on that line.
            QVERIFY(text.contains(QStringLiteral("4*%1=%2\n").arg(k).arg(4 * k)));
        }
    }

private:
    std::unique_ptr<TTempFolder> temp;
    std::unique_ptr<TTeacherWindow> window;
};

QTEST_MAIN(MakerDialogTest)
#include "MakerDialogTest.moc"
