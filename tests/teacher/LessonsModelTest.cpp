// The lessons model without a window, scenario by scenario: what the teacher types, saves and
// leaves, what other programs do to the folder meanwhile, and what the checker says of it.

#include "tools/teacher/LessonsModel.h"
#include "file/SafeSave.h"
#include "file/Versions.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TempFolder.h"
#include "tools/check/TaskFileSave.h"
#include "tools/teacher/FindingsModel.h"
#include "tools/teacher/PicturesModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr int kAddition = 0;
constexpr const char* kAdditionFile = "ris/slog.plv";
const std::string kGood = "\xB9"
                          "1\r\n1+1=2\r\n2+1=3\r\n";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "(missing)";
}

QStringList Rows(const TFindingsModel& findings) {
    QStringList rows;
    for (int i = 0; i < findings.rowCount(); ++i) {
        rows << findings.index(i, 0).data().toString();
    }
    return rows;
}

bool AnyContains(const QStringList& rows, const QString& part) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const QString& row) { return row.contains(part); });
}

} // namespace

class LessonsModelTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TTempFolder> temp;

    fs::path Path(const fs::path& relative) const { return temp->Path() / relative; }
    // The bytes and reasons of the versions kept of a file of the folder, newest first.
    std::vector<std::pair<std::string, TVersionReason>> Versions(const fs::path& relative) const {
        std::vector<std::pair<std::string, TVersionReason>> kept;
        for (const TVersion& version : TVersions(temp->Path()).List(Path(relative))) {
            kept.emplace_back(TVersions::Read(version), version.reason);
        }
        return kept;
    }
    QString Folder() const { return QString::fromStdString(temp->Path().string()); }

private slots:
    void init() {
        temp = std::make_unique<TTempFolder>();
        temp->Write(kAdditionFile, kGood);
        temp->WritePicture("ris/1.jpg", TRgb{255, 0, 0});
        temp->WritePicture("ris/2.jpg", TRgb{0, 255, 0});
        temp->WritePicture("ris/icon.jpg", TRgb{0, 0, 200});
    }
    void cleanup() { temp.reset(); }

    // Another program saves the file while the teacher edits it: nothing is overwritten without
    // a word, and whichever text the teacher keeps, the other one is kept too.
    void aFileChangedOnDiskIsNeverOverwrittenSilently() {
        const std::string theirs = "\xB9"
                                   "1\r\n5+5=10\r\n";
        for (const bool keepMine : {true, false}) {
            temp->Write(kAdditionFile, kGood);
            TLessonsModel model;
            QSignalSpy told(&model, &TLessonsModel::ChangedOnDiskWhileEdited);
            model.Open(Folder());
            model.SetText(kAddition, "№1\n1+1=2\n");
            temp->Write(kAdditionFile, theirs);
            QVERIFY_THROWS_EXCEPTION(TChangedOnDisk, model.Save(kAddition));
            QCOMPARE(Read(Path(kAdditionFile)), theirs);
            QTRY_COMPARE(told.count(), 1);
            const std::string mine = "\xB9"
                                     "1\r\n1+1=2\r\n";
            if (keepMine) {
                model.SaveOver(kAddition);
                QCOMPARE(Read(Path(kAdditionFile)), mine);
                QVERIFY(Versions(kAdditionFile).front() ==
                        std::make_pair(theirs, TVersionReason::Foreign));
            } else {
                model.Reload(kAddition);
                QCOMPARE(model.Text(kAddition), QString("№1\n5+5=10\n"));
                QCOMPARE(Read(Path(kAdditionFile)), theirs);
                QVERIFY(Versions(kAdditionFile).front() ==
                        std::make_pair(mine, TVersionReason::Discard));
            }
            QVERIFY(!model.IsModified(kAddition));
        }
    }

    // A file changed on disk while the teacher has typed nothing in it is simply shown anew.
    void anUneditedFileFollowsTheDisk() {
        TLessonsModel model;
        QSignalSpy replaced(&model, &TLessonsModel::TextReplaced);
        model.Open(Folder());
        replaced.clear();
        temp->Write(kAdditionFile, "\xB9"
                                   "1\r\n7+7=14\r\n");
        QTRY_COMPARE(model.Text(kAddition), QString("№1\n7+7=14\n"));
        QVERIFY(!replaced.isEmpty());
        model.SetText(kAddition, "№1\n7+7=14\n8+8=16\n");
        model.Save(kAddition); // the change it was shown is no conflict
    }

    // Typing is kept as a draft a moment after a pause; a window that stops without saving
    // offers it when the folder is opened again, and a save or «Не сохранять» settles it.
    void aDraftOutlivesTheWindowThatTypedIt() {
        {
            TLessonsModel model;
            model.Open(Folder());
            model.SetText(kAddition, "№1\n1+1=2\n3+3=6\n");
            QTRY_COMPARE_WITH_TIMEOUT(Read(Path("drafts/slog.plv")), "№1\n1+1=2\n3+3=6\n",
                                      TLessonsModel::kDraftDelayMs + 3000);
        }
        TLessonsModel model;
        QSignalSpy offered(&model, &TLessonsModel::DraftFound);
        model.Open(Folder());
        QCOMPARE(offered.count(), 1);
        QCOMPARE(offered.front().front().toInt(), kAddition);
        QCOMPARE(model.Draft(kAddition), std::optional<QString>("№1\n1+1=2\n3+3=6\n"));
        QCOMPARE(model.Text(kAddition), QString("№1\n1+1=2\n2+1=3\n"));
        model.TakeDraft(kAddition);
        QCOMPARE(model.Text(kAddition), QString("№1\n1+1=2\n3+3=6\n"));
        QVERIFY(model.IsModified(kAddition));
        model.Save(kAddition);
        model.FinishChecks();
        QVERIFY(!fs::exists(Path("drafts/slog.plv")));
        QCOMPARE(TLessonsModel().Draft(kAddition), std::nullopt);
    }

    // «Не сохранять» by mistake: what was typed is kept as a version, whole even where CP1251
    // cannot hold it, and no draft is offered for it again.
    void notSavingKeepsWhatWasTyped() {
        const struct {
            QString typed;
            std::string kept;
        } cases[] = {{"№1\n9+9=18\n", "\xB9"
                                      "1\r\n9+9=18\r\n"},
                     {"№1\n3√9=3\n", "№1\n3√9=3\n"}};
        for (const auto& test : cases) {
            TLessonsModel model;
            model.Open(Folder());
            model.SetText(kAddition, test.typed);
            model.WriteDrafts();
            model.Reload(kAddition);
            model.FinishChecks();
            QCOMPARE(Read(Path(kAdditionFile)), kGood);
            QCOMPARE(model.Text(kAddition), QString("№1\n1+1=2\n2+1=3\n"));
            QVERIFY(Versions(kAdditionFile).front() ==
                    std::make_pair(test.kept, TVersionReason::Discard));
            TLessonsModel again;
            again.Open(Folder());
            QCOMPARE(again.Draft(kAddition), std::nullopt);
        }
    }

    // A failed write, such as on a full disk, leaves the old file whole and the text to save.
    void aFailedSaveKeepsTheOldFileAndTheText() {
        TLessonsModel model;
        model.Open(Folder());
        model.SetText(kAddition, "№1\n9+9=18\n");
        model.SetBeforeRename([] { throw TSaveError("не удалось сохранить: No space left"); });
        QVERIFY_THROWS_EXCEPTION(TSaveError, model.Save(kAddition));
        QCOMPARE(Read(Path(kAdditionFile)), kGood);
        QVERIFY(model.IsModified(kAddition));
        QCOMPARE(model.Text(kAddition), QString("№1\n9+9=18\n"));
        model.SetBeforeRename({});
        model.Save(kAddition);
        QCOMPARE(Read(Path(kAdditionFile)), "\xB9"
                                            "1\r\n9+9=18\r\n");
    }

    // A file made read-only is not replaced, and the teacher is told why.
    void aReadOnlyFileIsNotReplaced() {
        fs::permissions(Path(kAdditionFile), fs::perms::owner_read | fs::perms::group_read);
        TLessonsModel model;
        model.Open(Folder());
        model.SetText(kAddition, "№1\n9+9=18\n");
        try {
            model.Save(kAddition);
            QFAIL("a read-only file was replaced");
        } catch (const TSaveError& error) {
            QVERIFY2(QString(error.what()).contains("только для чтения"), error.what());
        }
        QCOMPARE(Read(Path(kAdditionFile)), kGood);
        QVERIFY(model.IsModified(kAddition));
    }

    // The checker needs no temporary folder and throws nothing out of its thread: with TMPDIR
    // gone the teacher types on.
    void aMissingTemporaryFolderStopsNothing() {
        const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(Path(kAdditionFile).string()));
        TLessonsModel model;
        model.Open(Folder());
        model.SetText(kAddition, "№1\n1+1=2\n2+x=\n");
        model.FinishChecks();
        wasSet ? qputenv("TMPDIR", before) : qunsetenv("TMPDIR");
        QVERIFY(model.Findings(kAddition)->rowCount() > 0);
        model.Save(kAddition);
        QCOMPARE(Read(Path(kAdditionFile)), "\xB9"
                                            "1\r\n1+1=2\r\n2+x=\r\n");
    }

    // A file of faulty lines: the view holds the first findings and says how many there are.
    void manyFindingsAreCountedAndTheFirstOnesHeld() {
        std::string faulty = "\xB9"
                             "1\r\n";
        constexpr int kFaulty = 3000;
        for (int i = 0; i < kFaulty; ++i) {
            faulty += "1+x=\r\n";
        }
        temp->Write(kAdditionFile, faulty);
        TLessonsModel model;
        model.Open(Folder());
        model.FinishChecks();
        const TFindingsModel& findings = *model.Findings(kAddition);
        QVERIFY2(findings.Count() >= kFaulty, qPrintable(QString::number(findings.Count())));
        QCOMPARE(findings.rowCount(), TFindingsModel::kMostShown + 1);
        QVERIFY(Rows(findings).back().contains(QString::number(findings.Count())));
        QVERIFY(Rows(findings).front().startsWith("строка 2: "));
        // The folder's view counts them all too, and the model holds no more than it shows.
        const TFindingsModel& folder = *model.FolderFindings();
        QVERIFY2(folder.Count() >= kFaulty, qPrintable(QString::number(folder.Count())));
        QCOMPARE(folder.index(0, 0).data(TFindingsModel::kSeverityRole).toInt(),
                 static_cast<int>(TSeverity::Error));
        std::size_t held = 0;
        for (const TCheckedLevel& level : model.CheckedFolder().front().levels) {
            held += level.findings.size();
        }
        QCOMPARE(held + model.CheckedFolder().front().findings.size(),
                 std::size_t{TFindingsModel::kMostShown});
    }

    // The first findings in the order a view lists them are held, the rest counted by severity.
    void theFirstFindingsAreHeldAndTheRestCounted() {
        const auto finding = [](TSeverity severity, int line) {
            return TFinding(severity, 0, line, "f");
        };
        constexpr TSeverity E = TSeverity::Error;
        constexpr TSeverity W = TSeverity::Warning;
        struct TCase {
            std::size_t most;
            std::vector<int> heldLines; // the file's own, then each level's
            int errorsNotHeld;
            int warningsNotHeld;
        };
        const TCase cases[] = {
            {10, {9, 2, 3, 5}, 0, 0}, {4, {9, 2, 3, 5}, 0, 0}, {3, {9, 2, 3}, 0, 1},
            {1, {9}, 1, 2},           {0, {}, 2, 2},
        };
        for (const TCase& test : cases) {
            TCheckedFile file;
            file.findings = {finding(E, 9)};
            file.levels.resize(2);
            file.levels[0].findings = {finding(W, 2), finding(E, 3)};
            file.levels[1].findings = {finding(W, 5)};
            HoldFirstFindings(file, test.most);
            std::vector<int> lines;
            for (const TFinding& held : file.findings) {
                lines.push_back(held.line);
            }
            for (const TCheckedLevel& level : file.levels) {
                for (const TFinding& held : level.findings) {
                    lines.push_back(held.line);
                }
            }
            QCOMPARE(lines, test.heldLines);
            QCOMPARE(file.errorsNotHeld, test.errorsNotHeld);
            QCOMPARE(file.warningsNotHeld, test.warningsNotHeld);
        }
    }

    // Findings come for the text as it is now: a check of an older text is never shown.
    void findingsFollowTheLatestText() {
        TLessonsModel model;
        model.Open(Folder());
        for (int i = 0; i < 50; ++i) {
            model.SetText(kAddition, QString("№1\n1+1=2\n%1+y=\n").arg(i));
            if (i % 10 == 0) {
                model.FinishChecks();
            }
        }
        model.SetText(kAddition, "№1\n1+1=2\n\n1+q=\n");
        model.FinishChecks();
        const QStringList faulty = Rows(*model.Findings(kAddition));
        QVERIFY2(!AnyContains(faulty, "'y'") && AnyContains(faulty, "строка 4"),
                 qPrintable(faulty.join('\n')));
        model.SetText(kAddition, "№1\n1+1=2\n");
        model.FinishChecks();
        const QStringList rows = Rows(*model.Findings(kAddition));
        QVERIFY2(!AnyContains(rows, "строка 3"), qPrintable(rows.join('\n')));
    }

    // A character CP1251 cannot hold is a finding at its line, and the file's other findings
    // stay listed beside it.
    void anUnencodableCharacterHidesNoOtherFinding() {
        TLessonsModel model;
        model.Open(Folder());
        model.SetText(kAddition, "№1\n3√4=12\n1+x=\n");
        model.FinishChecks();
        const QStringList rows = Rows(*model.Findings(kAddition));
        QVERIFY2(AnyContains(rows, "строка 2: ") && AnyContains(rows, "«√»"),
                 qPrintable(rows.join('\n')));
        QVERIFY2(AnyContains(rows, "строка 3: "), qPrintable(rows.join('\n')));
    }

    // Each question with the picture the child sees there: the first two 1.jpg, then n − 1.
    void thePicturesPageShowsWhatEachQuestionShows() {
        for (const auto& [question, picture] : std::vector<std::pair<int, std::string>>{
                 {1, "ris/1.jpg"}, {2, "ris/1.jpg"}, {3, "ris/2.jpg"}, {10, "ris/9.jpg"}}) {
            QCOMPARE(PictureForQuestion(question), picture);
        }
        temp->Write(kAdditionFile, "\xB9"
                                   "1\r\n1+1=2\r\n2+1=3\r\n3+1=4\r\n");
        TLessonsModel model;
        model.Open(Folder());
        model.FinishChecks();
        const TPicturesModel& pictures = *model.Pictures();
        QCOMPARE(pictures.LongestLevel(), 3);
        const QModelIndex level = pictures.index(0, 0, pictures.index(0, 0));
        QCOMPARE(level.data().toString(), QString("Уровень 1: вопросов: 3"));
        QStringList rows;
        for (int i = 0; i < pictures.rowCount(level); ++i) {
            rows << pictures.index(i, 0, level).data().toString();
        }
        QCOMPARE(rows, (QStringList{"вопрос 1: 1.jpg", "вопрос 2: 1.jpg", "вопрос 3: 2.jpg"}));
        const QModelIndex third = pictures.index(2, 0, level);
        QCOMPARE(third.data(TPicturesModel::kQuestionRole).toInt(), 3);
        QVERIFY2(third.data(Qt::DecorationRole).value<QImage>().size() == QSize(41, 41),
                 "its thumbnail came from the decoder's thread");
        const QModelIndex placeholder = pictures.index(pictures.rowCount() - 1, 0);
        QCOMPARE(placeholder.data(TPicturesModel::kPictureRole).toString(),
                 QString("ris/icon.jpg"));
    }

    // Every save keeps what it replaces; a version is shown and brought back, and the text it
    // replaces is kept too.
    void theHistoryShowsAndBringsBackEveryVersion() {
        TLessonsModel model;
        model.Open(Folder());
        model.SetText(kAddition, "№1\n4+4=8\n");
        model.Save(kAddition);
        model.SetText(kAddition, "№1\n5+5=10\n");
        model.Save(kAddition);
        const QStandardItemModel& history = *model.History(kAddition);
        QCOMPARE(history.rowCount(), 2);
        QVERIFY2(history.index(0, 0).data().toString().endsWith("— сохранение"),
                 qPrintable(history.index(0, 0).data().toString()));
        const QString first = history.index(1, 0).data(TLessonsModel::kVersionRole).toString();
        QCOMPARE(model.VersionText(kAddition, first), QString("№1\n1+1=2\n2+1=3\n"));
        model.SetText(kAddition, "№1\nтолько набрано\n");
        model.BringBack(kAddition, first);
        QCOMPARE(Read(Path(kAdditionFile)), kGood);
        QCOMPARE(model.Text(kAddition), QString("№1\n1+1=2\n2+1=3\n"));
        QVERIFY(!model.IsModified(kAddition));
        const auto kept = Versions(kAdditionFile);
        QCOMPARE(kept.size(), 4u);
        QVERIFY(kept[0] == std::make_pair(std::string("\xB9"
                                                      "1\r\n5+5=10\r\n"),
                                          TVersionReason::Restore));
        QVERIFY(kept[1] == std::make_pair(std::string("\xB9"
                                                      "1\r\n\xF2\xEE\xEB\xFC\xEA\xEE "
                                                      "\xED\xE0\xE1\xF0\xE0\xED\xEE\r\n"),
                                          TVersionReason::Discard));
        QCOMPARE(history.rowCount(), 4);
    }

    // What the fixes would map is mapped as it is typed, and said where, so it never stops a save.
    void typedSignsAreMappedAtOnce() {
        TLessonsModel model;
        QSignalSpy mapped(&model, &TLessonsModel::TextMapped);
        model.Open(Folder());
        model.SetText(kAddition, "№1\n3×4=12\n8÷2=4\n");
        QCOMPARE(mapped.count(), 1);
        QCOMPARE(model.Text(kAddition), QString("№1\n3*4=12\n8:2=4\n"));
        QCOMPARE(model.Mapped(kAddition).size(), 2u);
        QCOMPARE(model.Mapped(kAddition)[1].line, 3);
        model.Save(kAddition);
        QCOMPARE(Read(Path(kAdditionFile)), "\xB9"
                                            "1\r\n3*4=12\r\n8:2=4\r\n");
    }

    // A folder whose name is no UTF-8 is read and saved by the bytes of its name.
    void aFolderNamedInAnotherEncodingWorks() {
        const fs::path folder = temp->Path() / "\xD3\xF0\xEE\xEA\xE8"; // «Уроки» in CP1251
        fs::create_directories(folder / "ris");
        std::ofstream(folder / kAdditionFile, std::ios::binary) << kGood;
        TLessonsModel model;
        model.Open(folder);
        QCOMPARE(model.Text(kAddition), QString("№1\n1+1=2\n2+1=3\n"));
        model.SetText(kAddition, "№1\n4+4=8\n");
        model.Save(kAddition);
        QCOMPARE(Read(folder / kAdditionFile), "\xB9"
                                               "1\r\n4+4=8\r\n");
    }
};

QTEST_MAIN(LessonsModelTest)
#include "LessonsModelTest.moc"
