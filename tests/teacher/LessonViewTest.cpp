// A level as the child will see it, in the lesson view and on the printed worksheet, which a PDF
// reader from Debian (poppler's pdfinfo and pdftotext) opens with the questions in it.

#include "tools/teacher/LessonView.h"

#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tools/teacher/Worksheet.h"

#include <QProcess>
#include <QTest>

namespace {

// Gives the program's output, or a bracketed message with its error text when it does not start,
// takes over 20 seconds or exits with another code than 0. The caller's check then fails on that
// message and prints it.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        return QStringLiteral("(%1 failed: %2)")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class LessonViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        temp = std::make_unique<TTempFolder>();
        // Nine pictures are enough for the longest level here: question 10 shows 9.jpg, as the
        // first two questions share 1.jpg.
        for (int picture = 1; picture <= 9; ++picture) {
            temp->WritePicture("ris/" + std::to_string(picture) + ".jpg", {200, 0, 0});
        }
    }
    // Ends the folder before the next init makes another. Assigning over a live one would create
    // the new folder first, and the old one's destructor would then switch the working folder away
    // from it.
    void cleanup() { temp.reset(); }

    void PagesThroughTheLevelAsTheChildSeesIt() {
        TLessonView view(nullptr, QStringLiteral("Сложение, 1 уровень"),
                         PlanLevel("№1\n3+4=7\n12+13=25\n5+x=\n", '1'), temp->Path());
        QCOMPARE(view.Expression(), QStringLiteral("3+4="));
        QCOMPARE(view.CellsShown(0), 3);
        QCOMPARE(view.CellsShown(1), 4);
        QCOMPARE(view.Answer(), QStringLiteral("Ответ: 7"));
        // Questions count from 0, so this is 12+13, whose second number is one more than a board
        // holds.
        view.Show(1);
        // A board shows at most its 12 cells.
        QCOMPARE(view.CellsShown(0), 12);
        QCOMPARE(view.CellsShown(1), 12);
        QCOMPARE(view.Answer(), QStringLiteral("Ответ: 25"));
        // Past the end of three questions the view stops at the last, index 2, whose x leaves it
        // without a number to answer.
        view.Show(5);
        QCOMPARE(view.Current(), 2);
        QVERIFY(view.Answer().contains(QStringLiteral("не сможет")));
    }

    void TheWorksheetOpensInAPdfReaderWithTheQuestionsInOrder() {
        std::string text = "№2\n";
        QStringList expressions;
        for (int i = 1; i <= 10; ++i) {
            text += std::to_string(i) + "+2=" + std::to_string(i + 2) + "\n";
            expressions << QStringLiteral("%1+2=").arg(i);
        }
        const QString pdf = QString::fromStdString((temp->Path() / "лист.pdf").string());
        WriteWorksheet(pdf, QStringLiteral("Сложение, 2 уровень"), PlanLevel(text, '2'),
                       temp->Path());
        const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
        // The newline after the 2 keeps a count such as 20 from matching.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Сложение, 2 уровень")), qPrintable(info));
        const QString words = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Each search starts where the last match ended, so an expression printed before its
        // predecessor is not found and fails the test.
        qsizetype at = 0;
        for (const QString& expression : expressions) {
            const qsizetype found = words.indexOf(expression, at);
            QVERIFY2(found >= 0, qPrintable(expression + " in: " + words));
            at = found + expression.size();
        }
    }

private:
    std::unique_ptr<TTempFolder> temp;
};

QTEST_MAIN(LessonViewTest)
#include "LessonViewTest.moc"
