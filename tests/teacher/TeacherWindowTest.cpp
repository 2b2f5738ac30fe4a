// The teacher's window on a folder of its own: what it lists, what its editors check and save,
// the pictures it writes, the safe fixes and the program it starts.

#include "tools/teacher/TeacherWindow.h"
#include "file/SafeSave.h"
#include "file/Versions.h"
#include "picture/Picture.h"
#include "qtshared/ErrorBox.h"
#include "qtshared/QtImage.h"
#include "tests/qtshared/BoxAnswerer.h"
#include "tests/quiz/Watchdog.h"
#include "tests/support/BrokenFile.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpegs.h"
#include "tools/check/TaskFileSave.h"
#include "tools/teacher/FindingsModel.h"
#include "tools/teacher/HistoryPage.h"
#include "tools/teacher/LessonsModel.h"
#include "tools/teacher/OverviewPage.h"
#include "tools/teacher/PicturesModel.h"
#include "tools/teacher/PicturesPage.h"
#include "tools/teacher/QtTranslations.h"
#include "tools/teacher/ReportDialog.h"
#include "tools/teacher/TaskEditor.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>
#include <fstream>
#include <sys/stat.h>

namespace {

// Runs a real teacher's window against a small lessons folder on disk and compares what the window
// shows with the bytes left in the files. The usual path is: init writes a fresh folder,
// OpenChecked opens it and finishes the checks, the test types, clicks or calls a window method,
// and then the files, kept versions and view texts are compared. The helpers turn trees and lists
// into plain strings, so that a failed comparison can print them. Refusals reach a test in two
// ways, as an exception from a direct call or as text gathered in errors through the error box.
// After a change, the checks must be finished, or polled for with QTRY, before findings are read.
constexpr int kAddition = 0;
constexpr TRgb kRed{255, 0, 0};
// The placeholder's colour. The picture tests look for it again as the literal 0, 0, 200 around a
// photo that does not fill its cell, so the two must change together.
constexpr TRgb kBlue{0, 0, 200};

// A file that cannot be opened reads as "(missing)" instead of as empty, so a comparison tells the
// two apart and prints which it was. It also lets QTRY_COMPARE poll for a file that another
// process has yet to write.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Every line of the findings tree under the given file, depth first, as "line|text"; the line is
// empty for a row about no line.
QStringList TreeLines(const QTreeView& tree, const QString& file) {
    QStringList lines;
    const QAbstractItemModel& model = *tree.model();
    // Held in a std::function and captured by reference because the lambda calls itself for the
    // children; an auto lambda could not name itself here.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& index) {
        const int line = index.data(TFindingsModel::kLineRole).toInt();
        lines << (line > 0 ? QString::number(line) : QString()) + "|" + index.data().toString();
        for (int i = 0; i < model.rowCount(index); ++i) {
            walk(model.index(i, 0, index));
        }
    };
    for (int i = 0; i < model.rowCount(); ++i) {
        if (model.index(i, 0).data().toString().endsWith(file)) {
            walk(model.index(i, 0));
        }
    }
    return lines;
}

// The editor's findings as their view shows them, once the checks asked for are done.
QStringList ListLines(const QListView& list) {
    QStringList lines;
    for (int i = 0; i < list.model()->rowCount(); ++i) {
        lines << list.model()->index(i, 0).data().toString();
    }
    return lines;
}

// QListWidget derives from QListView, so both overloads accept one; this is the closer match and
// reads the items directly.
QStringList ListLines(const QListWidget& list) {
    QStringList lines;
    for (int i = 0; i < list.count(); ++i) {
        lines << list.item(i)->text();
    }
    return lines;
}

// A window on the folder with its checks done.
void OpenChecked(TTeacherWindow& window, const QString& folder) {
    window.OpenFolder(folder);
    window.Model().FinishChecks();
}

bool AnyContains(const QStringList& lines, const QString& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.contains(part); });
}

// As the teacher types or pastes: unlike setPlainText, this marks the document modified.
void Type(TTaskEditor& editor, const QString& text) {
    QTextCursor cursor(editor.Text()->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

// A JPEG's frame marker: FFC0 for a baseline picture, FFC2 for a progressive one.
bool IsBaseline(const QByteArray& jpeg) {
    return jpeg.startsWith("\xFF\xD8") && jpeg.contains(QByteArray("\xFF\xC0", 2)) &&
           !jpeg.contains(QByteArray("\xFF\xC2", 2));
}

// The button of the window, or one of its pages, whose text starts with text.
QAbstractButton* Button(QWidget& window, const QString& text) {
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->text().remove('&').startsWith(text)) {
            return button;
        }
    }
    return nullptr;
}

// Clicks the button, answering the file dialog it opens with path, as the teacher would.
void ClickAndChoose(QAbstractButton& button, const QString& path) {
    const TBoxAnswerer answerer([&](QFileDialog& dialog) {
        // Typed in, as a teacher may: the dialog's listing of the folder comes later.
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name != nullptr);
        name->setText(path);
        // accept is protected in QFileDialog and public in QDialog. Calling it through the base
        // class compiles, and being virtual it still runs QFileDialog's own version.
        static_cast<QDialog&>(dialog).accept(); // QFileDialog checks the choice first
    });
    button.click();
    QVERIFY(answerer.Seen());
}

// Selects the row of the pictures page for question of the first level.
void ChooseQuestion(TTeacherWindow& window, int question) {
    QTreeView& questions = *window.PicturesPage()->Questions();
    const QModelIndexList found =
        questions.model()->match(questions.model()->index(0, 0), TPicturesModel::kQuestionRole,
                                 question, 1, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    questions.setCurrentIndex(found.front());
}

} // namespace

// Each private slot but init and cleanup is a test; Qt Test runs those two around every one, so no
// test depends on the files or errors of another.
class TeacherWindowTest : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can make a new folder for each test and cleanup can drop it.
    std::unique_ptr<TTempFolder> temp;
    // The texts of all error boxes since init, joined without separators; empty means that none
    // was presented.
    QString errors;

    // The bytes go over with their length, so a NUL inside a QByteArray reaches the file. A plain
    // literal passed here is still cut at its first NUL, so such content needs an explicit size.
    void Write(const QString& relativePath, const QByteArray& bytes) {
        temp->Write(relativePath.toStdString(), bytes.toStdString());
    }
    // Goes through QString, which suits the plain names used with it. A folder name that is not
    // UTF-8 does not survive that conversion, so the test of such a folder works with
    // std::filesystem::path instead.
    QString Path(const QString& relativePath) const {
        return QString::fromStdString((temp->Path() / relativePath.toStdString()).string());
    }
    QString Folder() const { return QString::fromStdString(temp->Path().string()); }
    // The bytes of each version kept of a file of the folder, newest first.
    QList<QByteArray> Versions(const QString& relativePath) const {
        QList<QByteArray> kept;
        for (const TVersion& version :
             TVersions(temp->Path()).List(temp->Path() / relativePath.toStdString())) {
            kept.append(QByteArray::fromStdString(TVersions::Read(version)));
        }
        return kept;
    }

private slots:
    void init() {
        temp = std::make_unique<TTempFolder>();
        errors.clear();
        TErrorBox::SetPresenter([this](const QString&, const QString& text) { errors += text; });
        // Level 1 is sound; level 2 has a blank behind a number on line 6.
        Write("ris/slog.plv", "\xB9"
                              "1\r\n1+1=2\r\n2+1=3\r\n\r\n\xB9"
                              "2\r\n5 +3=8\r\n");
        temp->WritePicture("ris/1.jpg", kRed);
        temp->WritePicture("ris/icon.jpg", kBlue);
    }
    // The presenter captures this object, so it is taken away before the test object can go. The
    // test of the named pipe calls cleanup and init itself between its cases, so the pair must
    // also work in the middle of a test.
    void cleanup() {
        TErrorBox::SetPresenter({});
        temp.reset();
    }

    void listsEveryFileLevelAndFindingWithItsLine() {
        // The argument is the program that TryIt starts. Tests that never call TryIt pass a path
        // that does not exist, and opening a folder must work all the same.
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        const QTreeView& tree = *window.Overview()->Findings();

        const QStringList addition = TreeLines(tree, "ris/slog.plv");
        QVERIFY2(AnyContains(addition, "Уровень 1: вопросов: 2, знак «+», картинка 1.jpg"),
                 qPrintable(addition.join('\n')));
        QVERIFY2(AnyContains(addition, "Уровень 2: вопросов: 1"), qPrintable(addition.join('\n')));
        QVERIFY2(AnyContains(addition, "6|строка 6: «'5 ' is not a valid integer value»"),
                 qPrintable(addition.join('\n')));
        const QStringList subtraction = TreeLines(tree, "ris/vuch.plv");
        // The leading bar with no number before it shows that a finding about an absent file
        // carries no line.
        QVERIFY2(AnyContains(subtraction, "|файла нет"), qPrintable(subtraction.join('\n')));

        const QStringList pictures = ListLines(*window.Overview()->Pictures());
        // Compared as a whole and in order: the one numbered picture init wrote, then the
        // placeholder under its Russian caption instead of its file name.
        QCOMPARE(pictures, (QStringList{"1.jpg", "заглушка"}));
    }

    // A thumbnail is what a cell shows, decoded under the program's bounds: a picture of too many
    // scans is named as refused within the time of one refusal, not decoded whole into grey.
    void aPictureOfTooManyScansIsNamedRefused() {
        // 3000 scans over 8192 x 8192 pixels, far past the 100 named in the message expected
        // below, so decoding it whole would take far longer than turning it down.
        WriteBytes(Path("ris/1.jpg").toStdString(), ScanBomb(8192, 8192, 3000));
        TTeacherWindow window("/nonexistent/tikvara");
        QElapsedTimer clock;
        clock.start();
        OpenChecked(window, Folder());
        // The clock covers opening the folder, its checks and the thumbnails; ten seconds leaves
        // room for a slow machine.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        const QStringList pictures = ListLines(*window.Overview()->Pictures());
        QVERIFY2(AnyContains(pictures, "JPEG error: more than 100 scans"),
                 qPrintable(pictures.join('\n')));
    }

    void choosingAFindingOpensItsFileAtItsLine() {
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        QTreeView& tree = *window.Overview()->Findings();
        // With -1 the search returns every match in the tree, so the size check below also proves
        // that the finding is listed just once.
        const QModelIndexList found =
            tree.model()->match(tree.model()->index(0, 0), Qt::DisplayRole, "'5 '", -1,
                                Qt::MatchContains | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        // Emits the signal the view gives on a double click or Enter, so the window's own
        // connection is tested without mouse events.
        emit tree.activated(found.front());
        TTaskEditor* editor = window.Editor(kAddition);
        QCOMPARE(window.Tabs()->currentWidget(), editor);
        // Blocks count from 0 and findings from 1, hence the + 1 wherever a cursor is compared
        // with a line.
        QCOMPARE(editor->Text()->textCursor().blockNumber() + 1, 6);
    }

    void editingUpdatesTheFindingsAndChoosingOneMovesTheCursor() {
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        TTaskEditor& editor = *window.Editor(kAddition);
        QVERIFY(AnyContains(ListLines(*editor.Findings()), "строка 6: уровень 2: «'5 '"));

        QTextCursor cursor(editor.Text()->document()->findBlockByNumber(5));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText("5+3=8");
        // Polled, because the findings follow an edit only after a while; other tests call Sync
        // when they want them brought up to date at once.
        QTRY_VERIFY(!AnyContains(ListLines(*editor.Findings()), "строка 6"));
        // Without a number this matches a finding on any line, so the correction must not have
        // raised a new one elsewhere.
        QVERIFY(!AnyContains(ListLines(*editor.Findings()), "строка "));

        cursor.movePosition(QTextCursor::End);
        cursor.insertText("7+x=\n");
        QTRY_VERIFY(AnyContains(ListLines(*editor.Findings()), "строка 7: уровень 2: «'x'"));
        QListView& findings = *editor.Findings();
        emit findings.clicked(findings.model()
                                  ->match(findings.model()->index(0, 0), Qt::DisplayRole,
                                          "строка 7", 1, Qt::MatchStartsWith)
                                  .front());
        QCOMPARE(editor.Text()->textCursor().blockNumber() + 1, 7);
        // Nothing is saved until the teacher asks.
        QCOMPARE(Read(Path("ris/slog.plv")).right(8), QByteArray("5 +3=8\r\n"));
    }

    void savesCp1251WithCrLfAndKeepsTheOldFile() {
        const QByteArray old = Read(Path("ris/slog.plv"));
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        TTaskEditor& editor = *window.Editor(kAddition);
        Type(editor, "Сложение\n№1\n1+1=2\n\n№2\n5+3=8");
        QVERIFY(editor.IsModified());
        // Tab 1 holds editor 0, as a tab that is no editor comes first. The asterisk marks unsaved
        // text and must go once the save is done.
        QCOMPARE(window.Tabs()->tabText(1), QString("Сложение *"));
        editor.Save();
        QCOMPARE(window.Tabs()->tabText(1), QString("Сложение"));
        // Each line break typed becomes CR LF, the Cyrillic heading takes one byte a letter, and
        // the last line, typed without a break, gains none.
        QCOMPARE(Read(Path("ris/slog.plv")), QByteArray("\xD1\xEB\xEE\xE6\xE5\xED\xE8\xE5\r\n\xB9"
                                                        "1\r\n1+1=2\r\n\r\n\xB9"
                                                        "2\r\n5+3=8"));
        QCOMPARE(Versions("ris/slog.plv"), QList<QByteArray>{old});
        QVERIFY(!editor.IsModified());
        // The overview is checked anew after a save, so those checks must finish before its tree
        // is read.
        window.Model().FinishChecks();
        QVERIFY2(!AnyContains(TreeLines(*window.Overview()->Findings(), "ris/slog.plv"), "'5 '"),
                 "the overview shows what was saved");

        // A file that was not there is made, with nothing to keep.
        TTaskEditor& subtraction = *window.Editor(1);
        Type(subtraction, "№1\n3-1=2\n");
        subtraction.Save();
        QCOMPARE(Read(Path("ris/vuch.plv")), QByteArray("\xB9"
                                                        "1\r\n3-1=2\r\n"));
        QVERIFY(Versions("ris/vuch.plv").isEmpty());
    }

    // A dash or a non-breaking space in a question is mapped when the teacher types, never in a
    // file they only looked at: closing it asks nothing, and saving it writes the same bytes.
    void leavesAnUntouchedFileThatTypingWouldMapUnmodified() {
        // In CP1251 96 is an en dash and A0 a non-breaking space. The literal breaks off after
        // \x96 because the digit 1 that follows would be read as part of the escape.
        const QByteArray dashes("\xB9"
                                "1\r\n3\x96"
                                "1=2\r\n4\xA0+1=5\r\n");
        Write("ris/vuch.plv", dashes);
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        TTaskEditor& editor = *window.Editor(1);
        QVERIFY(!editor.IsModified());
        // Saves a file nobody edited. If loading had mapped the dash already, the bytes written
        // here would differ from those on disk.
        window.Save(1);
        QCOMPARE(Read(Path("ris/vuch.plv")), dashes);

        // Putting the whole text in again counts as typing, so the dash in the old line is now
        // mapped too, not just the line added.
        Type(editor, editor.Text()->toPlainText() + "5-2=3\n");
        QVERIFY(editor.IsModified());
        QVERIFY(editor.Text()->toPlainText().startsWith("№1\n3-1=2\n4 +1=5\n"));
    }

    // What the teacher did not touch goes back as it was; what they edited, as the program reads.
    void savesUntouchedLinesByteForByteAndEditedOnesAsTheProgramReads() {
        // UTF-8 with a byte order mark and lone CRs, while the next file is UTF-8 with LF: two
        // forms that an untouched save must hand back unchanged.
        Write("ris/umnog.plv", "\xEF\xBB\xBF№1\r3*4=12\r");
        Write("ris/delen.plv", "№1\n8:2=4\n");
        // The size of 21 is needed because the text holds a NUL, at which a plain literal would
        // end. It counts 4 bytes for the level line, 8 for "1+\r1=2\r\n", 4 for the NUL line and 5
        // for the last, so it must change with the text.
        const QByteArray loneCr = QByteArray("\xB9"
                                             "1\r\n1+\r1=2\r\n\0\x98\r\n2+2=4",
                                             21);
        Write("ris/vuch.plv", loneCr);
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        // A CR without LF ends no line. It is shown as a visible sign, so this whole file is one
        // line in the editor; a NUL gets a sign of its own in the same way.
        QCOMPARE(window.Editor(2)->Text()->toPlainText(), QString("№1␍3*4=12␍"));
        QCOMPARE(window.Editor(3)->Text()->toPlainText(), QString("№1\n8:2=4\n"));
        QCOMPARE(window.Editor(1)->Text()->toPlainText(), QString("№1\n1+␍1=2\n␀\u0098\n2+2=4"));
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(!window.Editor(i)->IsModified(), "opening a file changes nothing");
            window.Save(i);
        }
        QCOMPARE(Read(Path("ris/vuch.plv")), loneCr);
        QCOMPARE(Read(Path("ris/umnog.plv")), QByteArray("\xEF\xBB\xBF№1\r3*4=12\r"));

        // Differs from the loaded text only in the last digit, and only the last byte may differ
        // on disk. The signs for CR and NUL must therefore turn back into the bytes they came
        // from.
        Type(*window.Editor(1), "№1\n1+␍1=2\n␀\u0098\n2+2=5");
        // An added line break makes this an edit, so the file is written as CP1251: the byte order
        // mark goes, both lone CRs stay, and the new break adds CR LF, which gives "\r\r\n" at the
        // end.
        Type(*window.Editor(2), "№1␍3*4=12␍\n");
        // The added question makes this file CP1251 as well, and the lines that were there before
        // also change from LF to CR LF.
        Type(*window.Editor(3), "№1\n8:2=4\n9:3=3\n");
        for (int i = 1; i < 4; ++i) {
            window.Save(i);
        }
        QCOMPARE(Read(Path("ris/vuch.plv")), loneCr.chopped(1) + "5");
        QCOMPARE(Read(Path("ris/umnog.plv")), QByteArray("\xB9"
                                                         "1\r3*4=12\r\r\n"));
        QCOMPARE(Read(Path("ris/delen.plv")), QByteArray("\xB9"
                                                         "1\r\n8:2=4\r\n9:3=3\r\n"));
    }

    void namesWhatCp1251CannotHoldAndSavesNothing() {
        const QByteArray old = Read(Path("ris/slog.plv"));
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        TTaskEditor& editor = *window.Editor(kAddition);
        Type(editor, "№1\n1+1=2\n3√4=12\n");
        // Brings the findings up to the typed text now instead of after a delay; the checks this
        // asks for are then finished before the list is read.
        editor.Sync();
        window.Model().FinishChecks();
        const QStringList findings = ListLines(*editor.Findings());
        QVERIFY2(AnyContains(findings, "строка 3: ") && AnyContains(findings, "«√»"),
                 qPrintable(findings.join('\n')));
        QVERIFY_THROWS_EXCEPTION(TUnencodableText, editor.Save());
        QCOMPARE(Read(Path("ris/slog.plv")), old);
        QVERIFY(Versions("ris/slog.plv").isEmpty());
        QVERIFY(editor.IsModified());
        QCOMPARE(editor.Text()->textCursor().blockNumber() + 1, 3);
    }

    // A «×» typed becomes the «*» the program reads, in the editor too, and the editor says so.
    void showsTheSignsItMapsAsTheyAreTyped() {
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        TTaskEditor& editor = *window.Editor(kAddition);
        Type(editor, "№1\n1+1=2\n3×4=12\n");
        editor.Sync();
        // The sign is replaced in the document itself, so the teacher sees the same text that the
        // save below writes.
        QCOMPARE(editor.Text()->toPlainText(), QString("№1\n1+1=2\n3*4=12\n"));
        const QLabel* status = editor.findChild<QLabel*>();
        QVERIFY2(status->text().contains("строка 3") && status->text().contains("«×»"),
                 qPrintable(status->text()));
        editor.Save();
        QCOMPARE(Read(Path("ris/slog.plv")), QByteArray("\xB9"
                                                        "1\r\n1+1=2\r\n3*4=12\r\n"));
    }

    void opensNoFileItCannotShowAndSavesNothingOverIt() {
        const std::string good = Read(Path("ris/slog.plv")).toStdString();
        // The checker reads an oversized file through, which takes long; the editor's own bound
        // is the same for a file just past it.
        const std::string large(1100 * 1024, '\n');
        for (TBrokenFile kind : {TBrokenFile::Folder, TBrokenFile::ReadError, TBrokenFile::Fifo,
                                 TBrokenFile::DeviceLink, TBrokenFile::Oversized}) {
            const std::filesystem::path path = temp->Path() / "ris/slog.plv";
            // Written here instead of by BreakFile: 1100 * 1024 is 1,126,400 bytes, all of them
            // line breaks.
            if (kind == TBrokenFile::Oversized) {
                temp->Write("ris/slog.plv", large);
            } else {
                BreakFile(path, kind, good);
            }
            // symlink_status does not follow links, so a link to a device counts as a link. If a
            // refused save had put an ordinary file in its place, the type compared below would
            // change.
            const auto before = std::filesystem::symlink_status(path).type();
            TTeacherWindow window("/nonexistent/tikvara");
            OpenChecked(window, Folder());
            TTaskEditor& editor = *window.Editor(kAddition);
            QVERIFY2(editor.Text()->isReadOnly(), Describe(kind));
            QVERIFY2(AnyContains(ListLines(*editor.Findings()), "не открыт в редакторе"),
                     Describe(kind));
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, editor.Save());
            QVERIFY2(std::filesystem::symlink_status(path).type() == before, Describe(kind));
            QVERIFY2(Versions("ris/slog.plv").isEmpty(), Describe(kind));
            // A file the editor cannot open must still have its row in the overview, or the
            // teacher would not learn that anything is wrong with it.
            QVERIFY2(!TreeLines(*window.Overview()->Findings(), "ris/slog.plv").isEmpty(),
                     Describe(kind));
        }
    }

    void aSaveInterruptedBeforeTheRenameLeavesTheOldFileWhole() {
        const QByteArray old = Read(Path("ris/slog.plv"));
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        TTaskEditor& editor = *window.Editor(kAddition);
        Type(editor, "№1\n9+9=18\n");
        // The hook runs just before the new file takes the old one's name, so throwing there plays
        // a save cut off at that point.
        window.Model().SetBeforeRename([] { throw TSaveError("the power went"); });
        QVERIFY_THROWS_EXCEPTION(TSaveError, editor.Save());
        QCOMPARE(Read(Path("ris/slog.plv")), old);
        // Hidden files are listed too, so a temporary file left behind by the failed save would
        // show up as a fourth name.
        QCOMPARE(QDir(Path("ris")).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"1.jpg", "icon.jpg", "slog.plv"}));
        QVERIFY2(editor.IsModified(), "what the teacher typed is still there to save");
        QCOMPARE(editor.Text()->toPlainText(), QString("№1\n9+9=18\n"));
    }

    void putsAPhotoOnAQuestionAsACellSizedBaselineJpeg() {
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(QColor(0, 160, 0));
        QVERIFY(photo.save(Path("photo.png"), "PNG"));
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());

        // The third question of a level shows the second picture.
        QCOMPARE(window.PutPicture(3, Path("photo.png")), QString("ris/2.jpg"));
        const QByteArray written = Read(Path("ris/2.jpg"));
        QVERIFY(IsBaseline(written));
        const TPicture picture = TPicture::Load(Path("ris/2.jpg").toStdString());
        QCOMPARE(picture.Width(), 41);
        QCOMPARE(picture.Height(), 41);
        const QImage image = ToQImage(picture.Image());
        // 640 x 480 fits as 41 x 31, five rows of the placeholder's blue above and below.
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                       std::abs(a.blue() - b.blue()) <
                   40;
        };
        // The photo takes rows 5 to 35 of the 41, so rows 1 and 39 lie in the bands above and
        // below it. Column 1 in the middle row is already photo, as the photo fills the full
        // width.
        QVERIFY(near(image.pixelColor(20, 1), QColor(0, 0, 200)));
        QVERIFY(near(image.pixelColor(20, 39), QColor(0, 0, 200)));
        QVERIFY(near(image.pixelColor(20, 20), QColor(0, 160, 0)));
        QVERIFY(near(image.pixelColor(1, 20), QColor(0, 160, 0)));
        window.Model().FinishChecks();
        QVERIFY(ListLines(*window.Overview()->Pictures()).contains("2.jpg"));

        // A PNG named like a JPEG is read by what it holds.
        QVERIFY(photo.save(Path("disguised.jpg"), "PNG"));
        QCOMPARE(window.PutPicture(4, Path("disguised.jpg")), QString("ris/3.jpg"));
        QVERIFY(IsBaseline(Read(Path("ris/3.jpg"))));
    }

    // A named pipe where a picture belongs: the folder opens, a photo is put from the pictures
    // page, and the window says in Russian what the pipe is; nothing waits for a writer.
    void aNamedPipeAmongThePicturesBlocksNothing() {
        // One way a pipe can be in the way. The cases are a pipe as the placeholder while a photo
        // goes to another file, a pipe at the very file the photo should go to, and a pipe as the
        // placeholder that is itself to be replaced.
        struct TCase {
            const char* pipe;
            int question;        // 0 for the placeholder
            const char* written; // nullptr: refused, the pipe left as it is
            const char* said;    // by the error box, the status line or the overview
        };
        const TCase cases[] = {
            {"ris/icon.jpg", 3, "ris/2.jpg", "заглушка — не обычный файл: канал"},
            {"ris/2.jpg", 3, nullptr, "это не обычный файл, а канал"},
            {"ris/icon.jpg", 0, nullptr, "это не обычный файл, а канал"},
        };
        for (const TCase& test : cases) {
            // Each case starts from a fresh folder and an empty errors, so neither a pipe nor a
            // message is carried over from the case before.
            cleanup();
            init();
            QImage photo(60, 60, QImage::Format_RGB32);
            photo.fill(QColor(0, 160, 0));
            QVERIFY(photo.save(Path("photo.png"), "PNG"));
            Write("ris/slog.plv", "\xB9"
                                  "1\r\n1+1=2\r\n2+1=3\r\n3+1=4\r\n");
            // mkfifo fails on a name already taken, and init has written icon.jpg. For 2.jpg,
            // which is not there, remove just returns false.
            std::filesystem::remove(Path(test.pipe).toStdString());
            QCOMPARE(::mkfifo(Path(test.pipe).toLocal8Bit().constData(), 0644), 0);
            // Opening a pipe to read waits until someone opens it to write, so a mistake here
            // would hang instead of fail. The watchdog is made before the window so that it covers
            // opening the folder too.
            const TWatchdog watchdog(60);
            TTeacherWindow window("/nonexistent/tikvara");
            window.show();
            OpenChecked(window, Folder());
            window.Tabs()->setCurrentWidget(window.PicturesPage());
            if (test.question > 0) {
                ChooseQuestion(window, test.question);
            }
            QAbstractButton* put =
                Button(*window.PicturesPage(),
                       test.question > 0 ? "Поставить фото на вопрос" : "Заменить заглушку");
            QVERIFY(put != nullptr);
            ClickAndChoose(*put, Path("photo.png"));
            window.Model().FinishChecks();

            const QString pictures = ListLines(*window.Overview()->Pictures()).join('\n');
            // The message may appear in any of these places, so they are searched as one text. The
            // empty file name takes in the findings of every file.
            const QString said = errors + "\n" + window.statusBar()->currentMessage() + "\n" +
                                 TreeLines(*window.Overview()->Findings(), "").join('\n') + "\n" +
                                 pictures;
            QVERIFY2(said.contains(test.said), qPrintable(said));
            // The thumbnails' captions are the teacher's, not the decoder's English.
            QVERIFY2(!pictures.contains("Cannot"), qPrintable(pictures));
            struct stat status {};
            QCOMPARE(::stat(Path(test.pipe).toLocal8Bit().constData(), &status), 0);
            // No case in the table names the pipe as the file written, so the pipe must still be
            // one after all three, after a refusal and after a photo put elsewhere.
            QVERIFY2(S_ISFIFO(status.st_mode) || test.written == QString(test.pipe), test.pipe);
            if (test.written != nullptr) {
                QVERIFY(IsBaseline(Read(Path(test.written))));
                QVERIFY(errors.isEmpty());
            }
        }
    }

    // A lessons folder whose name is no UTF-8, as a stick written on Windows gives: the window
    // opens it, the teacher edits and saves, looks at the history and tries the lesson, all by
    // the bytes of its name.
    void aFolderNamedInAnotherEncodingIsOpenedEditedAndSaved() {
        // These bytes are not valid UTF-8, so a trip through QString would change them and lead to
        // a folder that does not exist.
        const std::filesystem::path folder = temp->Path() / "\xD3\xF0\xEE\xEA\xE8"; // CP1251
        std::filesystem::create_directories(folder / "ris");
        // The target was just made and is empty, which is what allows the rename to replace it; a
        // folder with files in it would make the call fail.
        std::filesystem::rename(temp->Path() / "ris", folder / "ris");
        const std::filesystem::path program = temp->Path() / "fake-tikvara";
        // The stream is a temporary, closed at the end of the statement; a script still open for
        // writing could not be started. It writes to the parent of its working folder, where the
        // plain name "started-in" can be read through Path.
        std::ofstream(program) << "#!/bin/sh\npwd > ../started-in\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        TTeacherWindow window(QString::fromStdString(program.string()));
        window.show();
        // Opened by its filesystem path and not through OpenChecked, whose QString could not carry
        // the name.
        window.OpenFolder(folder);
        window.Model().FinishChecks();

        TTaskEditor& editor = *window.Editor(kAddition);
        QVERIFY(editor.Text()->toPlainText().startsWith("№1\n1+1=2\n"));
        QVERIFY(AnyContains(TreeLines(*window.Overview()->Findings(), "ris/slog.plv"),
                            "Уровень 1: вопросов: 2"));
        Type(editor, "№1\n4+4=8\n");
        QAbstractButton* save = Button(editor, "Сохранить");
        QVERIFY(save != nullptr);
        // Saved with the button and not with Save, so a failure would arrive as an error box,
        // which is why errors is checked next.
        save->click();
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        // Read takes a QString, so this file is read with a stream opened by its path.
        std::ifstream saved(folder / "ris/slog.plv", std::ios::binary);
        QCOMPARE(std::string(std::istreambuf_iterator<char>(saved), {}),
                 std::string("\xB9"
                             "1\r\n4+4=8\r\n"));

        // The version the save kept is shown and brought back.
        THistoryPage& history = *window.History();
        window.Tabs()->setCurrentWidget(&history);
        // The history page lists the files in the order of the editors, so the same index picks
        // the addition file. Row 0 is the newest version, here the one kept by the save above.
        history.Files()->setCurrentIndex(kAddition);
        history.Versions()->setCurrentIndex(history.Versions()->model()->index(0, 0));
        QVERIFY2(history.Shown()->toPlainText().contains("5 +3=8"),
                 qPrintable(history.Shown()->toPlainText() + errors));
        QAbstractButton* bringBack = Button(history, "Вернуть");
        QVERIFY(bringBack != nullptr);
        bringBack->click();
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QVERIFY(editor.Text()->toPlainText().contains("5 +3=8"));

        window.TryIt();
        // Polled, as the program runs on its own and writes the file some time after TryIt
        // returns. The expected path is made canonical in case the temporary folder is reached
        // through a link.
        QTRY_COMPARE(Read(Path("started-in")),
                     QByteArray::fromStdString(std::filesystem::canonical(folder).string()) + "\n");
    }

    void aSmallPictureIsCentredAndNotEnlarged() {
        QImage dot(5, 5, QImage::Format_RGB32);
        dot.fill(Qt::yellow);
        QVERIFY(dot.save(Path("dot.png"), "PNG"));
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        window.ReplacePicture("ris/1.jpg", Path("dot.png"));
        const QImage image = ToQImage(TPicture::Load(Path("ris/1.jpg").toStdString()).Image());
        QCOMPARE(image.size(), QSize(41, 41));
        // The 5 x 5 dot lies at 18 to 22 in both directions, as (41 - 5) / 2 is 18. Pixel 20 must
        // be yellow, with hardly any blue, and pixel 12 still the placeholder's blue; an enlarged
        // dot would have covered it.
        QVERIFY(qAbs(image.pixelColor(20, 20).blue() - 0) < 60);
        QVERIFY(qAbs(image.pixelColor(12, 20).blue() - 200) < 40);
        // The picture replaced is kept byte for byte, which relies on init and SolidJpeg making
        // the same file for the same size and colour.
        QCOMPARE(Versions("ris/1.jpg"),
                 QList<QByteArray>{QByteArray::fromStdString(SolidJpeg(41, 41, kRed))});
        QCOMPARE(TVersions(temp->Path()).List(temp->Path() / "ris/1.jpg").at(0).reason,
                 TVersionReason::Picture);
    }

    void refusesAFileThatIsNoPicture() {
        Write("notes.txt", "no picture here");
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        QVERIFY_THROWS_EXCEPTION(std::exception, window.PutPicture(3, Path("notes.txt")));
        // The refusal must not leave an empty or half-made picture behind under the question's
        // file name.
        QVERIFY(!QFile::exists(Path("ris/2.jpg")));
    }

    void putsSeveralPhotosOnTheQuestionsInTheOrderOfTheirNames() {
        // Given in neither number nor letter order. By number the names run 1, 2, 10; letter by
        // letter 10 would come before 2, and blue would end up in 2.jpg.
        const std::pair<const char*, QColor> photos[] = {
            {"10.png", QColor(0, 0, 230)}, {"2.png", QColor(0, 160, 0)}, {"1.png", Qt::red}};
        for (const auto& [name, colour] : photos) {
            QImage photo(60, 60, QImage::Format_RGB32);
            photo.fill(colour);
            QVERIFY(photo.save(Path(name), "PNG"));
        }
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        QCOMPARE(window.PutPictures(1, {Path("10.png"), Path("2.png"), Path("1.png")}),
                 QStringList({"ris/1.jpg", "ris/2.jpg", "ris/3.jpg"}));
        const QColor expected[] = {Qt::red, QColor(0, 160, 0), QColor(0, 0, 230)};
        for (int i = 0; i < 3; ++i) {
            const QString file = QStringLiteral("ris/%1.jpg").arg(i + 1);
            const QColor centre =
                ToQImage(TPicture::Load(Path(file).toStdString()).Image()).pixelColor(20, 20);
            QVERIFY2(std::abs(centre.red() - expected[i].red()) +
                             std::abs(centre.green() - expected[i].green()) +
                             std::abs(centre.blue() - expected[i].blue()) <
                         40,
                     qPrintable(file + " " + centre.name()));
        }

        // One that is no picture, and none is written.
        Write("notes.txt", "no picture here");
        const QByteArray first = Read(Path("ris/1.jpg"));
        // The first file is a good photo and the second is not. Since 1.jpg must stay red and not
        // turn green, all the files have to be read before the first is written.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 window.PutPictures(1, {Path("2.png"), Path("notes.txt")}));
        QCOMPARE(Read(Path("ris/1.jpg")), first);
    }

    void fixesWhatCanBeFixedAndKeepsVersions() {
        // Wrong in two ways at once, as it is UTF-8 and uses a multiplication sign the program
        // does not read. One pass has to correct both and keep these bytes as the version.
        const QByteArray utf8 = "№1\r\n3×4=12\r\n";
        Write("ris/umnog.plv", utf8);
        Write("ris/delen.plv", "\xB9"
                               "1\r\n8:2=4\r\n");
        TTeacherWindow window("/nonexistent/tikvara");
        OpenChecked(window, Folder());
        const QString report = window.FixAll();
        QVERIFY2(report.contains("ris/umnog.plv") && report.contains("ris/slog.plv:6"),
                 qPrintable(report));
        QCOMPARE(Read(Path("ris/umnog.plv")), QByteArray("\xB9"
                                                         "1\r\n3*4=12\r\n"));
        QCOMPARE(Versions("ris/umnog.plv"), QList<QByteArray>{utf8});
        QVERIFY2(Versions("ris/delen.plv").isEmpty(), "a file not changed is not saved");
        QCOMPARE(Read(Path("ris/slog.plv")).right(7), QByteArray("5+3=8\r\n"));
        // The open editor must show the corrected text and count as unmodified; otherwise a later
        // save could put the old text back.
        QCOMPARE(window.Editor(2)->Text()->toPlainText(), QString("№1\n3*4=12\n"));
        QVERIFY(!window.Editor(2)->IsModified());
    }

    // Qt's own words in the file dialogs, which the window's own labels do not cover.
    void theFileDialogsSpeakRussian() {
        // Installed before the dialog is built, because its labels and tooltips are translated as
        // it is made.
        QVERIFY2(InstallQtTranslations(), "qt6-translations-l10n is installed");
        QFileDialog dialog(nullptr, "caption");
        // A native dialog has no Qt widgets inside, so the back button looked up below exists only
        // in Qt's own.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const auto* back = dialog.findChild<QToolButton*>("backButton");
        QVERIFY(back != nullptr);
        QVERIFY2(back->toolTip().contains(QRegularExpression("[А-Яа-я]")),
                 qPrintable(back->toolTip()));
        // translate returns the source text when it finds no translation, so any difference shows
        // that one is loaded.
        QVERIFY(QCoreApplication::translate("QFileSystemModel", "Date Modified") !=
                "Date Modified");
    }

    // However long the report of the fixes, its window fits a 1366 x 768 screen and scrolls.
    void theFixReportFitsTheScreenAndScrolls() {
        QStringList lines;
        for (int i = 1; i <= 300; ++i) {
            lines << QString("ris/slog.plv:%1: исправлено: вместо «×» — «*»").arg(i);
        }
        TReportDialog report(nullptr, lines.join('\n'));
        report.show();
        // The frame drawn by the window system counts towards the size, and it is known only once
        // the window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&report));
        const QRect screen = report.screen()->availableGeometry();
        QVERIFY2(report.frameGeometry().height() <= std::min(768, screen.height()) &&
                     report.frameGeometry().width() <= std::min(1366, screen.width()),
                 qPrintable(QString("%1 x %2").arg(report.width()).arg(report.height())));
        // A maximum above 0 means that the text is longer than the view, so the size limit was met
        // by scrolling and not by a short text.
        QVERIFY(report.Text()->verticalScrollBar()->maximum() > 0);
    }

    void showsTheRussianGuideOnItsHelpPage() {
        TTeacherWindow window("/nonexistent/tikvara");
        // No folder is opened first: the guide must be there as soon as the window is made.
        QVERIFY(window.Help()->toPlainText().contains("Ваша папка уроков"));
    }

    void triesTheProgramInTheFolderBeingEdited() {
        const QString program = Path("fake-tikvara");
        // The script writes its working folder to a file inside that folder, so finding the file
        // in the lessons folder already shows where the program ran.
        Write("fake-tikvara", "#!/bin/sh\npwd > started-in\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TTeacherWindow window(program);
        OpenChecked(window, Folder());
        window.TryIt();
        QTRY_COMPARE(Read(Path("started-in")), QDir(Folder()).canonicalPath().toUtf8() + "\n");

        TTeacherWindow nowhere(Path("no-such-program"));
        OpenChecked(nowhere, Folder());
        // A program that cannot be started must be reported by an exception from TryIt itself, not
        // pass unnoticed.
        QVERIFY_THROWS_EXCEPTION(std::exception, nowhere.TryIt());
    }
};

// Supplies a main that creates the application object the widgets need and runs the slots. The
// class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TeacherWindowTest)
#include "TeacherWindowTest.moc"
