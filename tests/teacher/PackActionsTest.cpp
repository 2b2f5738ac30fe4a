// «Взять уроки…» in the window: what the checker finds in a pack is shown before anything is
// taken, the teacher's answer decides, the files replaced stay as versions, and a hostile pack is
// refused with the window's folder as it was.

#include "tools/teacher/PackActions.h"

#include "file/Versions.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tools/lessons/PackError.h"
#include "tools/lessons/PackExport.h"
#include "tools/teacher/LessonsModel.h"
#include "tools/teacher/TaskEditor.h"
#include "tools/teacher/TeacherWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps CR LF as it is on disk. A file that cannot be opened reads as empty, so a
// comparison fails instead of throwing.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers the next question box with the button of that text, keeping what it said.
void Answer(const QString& button, QString& said) {
    // Must be called before TakeLessons, which does not return while its box is open: the timer
    // fires in the box's own event loop. The lambda holds said by reference, so that string has to
    // outlive the answer. With no visible box or no such button, it tries again 50 ms later.
    QTimer::singleShot(50, [button, &said] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                // Copied before the click, since the click closes the box. The detailed text is
                // joined on so that a test can search both parts at once.
                said = box->text() + "\n" + box->detailedText();
                for (QAbstractButton* candidate : box->buttons()) {
                    if (candidate->text() == button) {
                        // Returns straight after the click, as the box and its buttons may be gone
                        // by then.
                        candidate->click();
                        return;
                    }
                }
            }
        }
        Answer(button, said);
    });
}

const char* const kMine = "\xB9"
                          "1\r\n1+1=2\r\n";
// Level 1 is sound; level 2 has a blank behind a number.
const char* const kPacked = "\xB9"
                            "1\r\n2+2=4\r\n\r\n\xB9"
                            "2\r\n5 +3=8\r\n";

} // namespace

class PackActionsTest : public QObject {
    Q_OBJECT

private slots:
    // Two folders stand for two teachers: source is packed, lessons is the one open in the window.
    // Both have ris/slog.plv with different text, while ris/1.jpg is in source alone, so taking
    // the pack replaces one file and adds another.
    void init() {
        source = std::make_unique<TTempFolder>();
        source->Write("ris/slog.plv", kPacked);
        source->WritePicture("ris/1.jpg", {255, 0, 0});
        pack = source->Path() / "уроки.tikvara.zip";
        ExportPack(source->Path(), pack);
        lessons = std::make_unique<TTempFolder>();
        lessons->Write("ris/slog.plv", kMine);
        window = std::make_unique<TTeacherWindow>(QStringLiteral("/bin/true"));
        window->OpenFolder(QString::fromStdString(lessons->Path().string()));
        window->Model().FinishChecks();
    }
    void cleanup() {
        // The window is closed before the folders are removed, since it has lessons open.
        window.reset();
        lessons.reset();
        source.reset();
    }

    void ThePacksFindingsComeFirstThenItsFilesWithTheOldKept() {
        QString said;
        Answer(QStringLiteral("Взять"), said);
        TakeLessons(*window, QString::fromStdString(pack.string()));
        // The task file and the picture make two.
        QVERIFY2(said.contains(QStringLiteral("файлов: 2")), qPrintable(said));
        // Counting the lines of kPacked: "№1", "2+2=4", a blank one, "№2", then "5 +3=8" as the
        // fifth, in level 2.
        QVERIFY2(said.contains(QStringLiteral("ris/slog.plv:5: уровень 2")), qPrintable(said));
        // Compared byte for byte, the faulty blank included: a finding informs the teacher but
        // neither stops the file nor corrects it.
        QCOMPARE(Read(lessons->Path() / "ris/slog.plv"), std::string(kPacked));
        QCOMPARE(Read(lessons->Path() / "ris/1.jpg"), Read(source->Path() / "ris/1.jpg"));
        const auto versions = TVersions(lessons->Path()).List("ris/slog.plv");
        // One version, because the file was replaced once; it must hold the teacher's earlier
        // bytes.
        QCOMPARE(versions.size(), std::size_t{1});
        QCOMPARE(TVersions::Read(versions[0]), std::string(kMine));
        // The window shows the lessons taken.
        QVERIFY(window->Editor(0)->Text()->toPlainText().startsWith("№1\n2+2=4\n"));
    }

    void CancelledTakesNothing() {
        QString said;
        Answer(QStringLiteral("Отмена"), said);
        TakeLessons(*window, QString::fromStdString(pack.string()));
        // Shows that the box really appeared, so the untouched files below are due to the answer
        // and not to a question that was never asked.
        QVERIFY(!said.isEmpty());
        QCOMPARE(Read(lessons->Path() / "ris/slog.plv"), std::string(kMine));
        QVERIFY(!std::filesystem::exists(lessons->Path() / "ris/1.jpg"));
    }

    // No Answer is set up here: a box would wait with nobody to press its buttons, so the error
    // has to come before one is shown.
    void AHostilePackIsRefusedBeforeAnyQuestion() {
        const std::filesystem::path hostile = source->Path() / "hostile.zip";
        // A zip archive keeps its directory of entries at the end, so the first 100 bytes begin
        // like a pack but cannot be listed.
        std::ofstream(hostile, std::ios::binary) << Read(pack).substr(0, 100);
        QVERIFY_THROWS_EXCEPTION(TPackError,
                                 TakeLessons(*window, QString::fromStdString(hostile.string())));
        QCOMPARE(Read(lessons->Path() / "ris/slog.plv"), std::string(kMine));
        // A replaced file leaves its old self under versions, so the absence of that folder shows
        // that no replacing had begun.
        QVERIFY(!std::filesystem::exists(lessons->Path() / "versions/ris"));
    }

private:
    // Members are destroyed in reverse order, so the window, declared last, goes before the
    // folders here as well.
    std::unique_ptr<TTempFolder> source;
    std::unique_ptr<TTempFolder> lessons;
    std::filesystem::path pack;
    std::unique_ptr<TTeacherWindow> window;
};

QTEST_MAIN(PackActionsTest)
#include "PackActionsTest.moc"
