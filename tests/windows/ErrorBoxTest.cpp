/*
 * Checks how an error's text and the box's title are formed, then that Guard turns exceptions into
 * reported errors and that Show puts up a modal box with a single button. The two text rules are
 * tested alone from tables; the later tests meet the full stop again in whole messages.
 */
#include "ErrorBox.h"
#include "BoxAnswerer.h"
#include "ErrorLog.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <stdexcept>

namespace {

// Not derived from std::exception, so it carries no message that a handler could read.
struct TUnknownFailure {};

} // namespace

// The standard error box and the guard that every handler runs its work through.
class TErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void FullStop_data();
    void FullStop();
    void ProgramTitle_data();
    void ProgramTitle();
    void GuardShowsErrors();
    void StandardBox();
};

// The rows fit one rule: a stop is added when the last character's code is above that of the full
// stop, 0x2E. A hyphen, 0x2D, gets none and a slash, 0x2F, gets one; an empty text stays empty.
void TErrorBoxTest::FullStop_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a letter") << "Division by zero"
                              << "Division by zero.";
    QTest::newRow("a full stop") << "Done."
                                 << "Done.";
    QTest::newRow("an exclamation mark") << "Файл не найден!"
                                         << "Файл не найден!";
    QTest::newRow("a closing quote, before the stop") << "'x\""
                                                      << "'x\"";
    QTest::newRow("a hyphen, just before the stop") << "a-"
                                                    << "a-";
    QTest::newRow("a slash, just after the stop") << "a/"
                                                  << "a/.";
    QTest::newRow("a digit") << "JPEG error #53"
                             << "JPEG error #53.";
    QTest::newRow("a Cyrillic letter") << "ошибка"
                                       << "ошибка.";
    QTest::newRow("empty") << ""
                           << "";
}

void TErrorBoxTest::FullStop() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(TErrorBox::WithFullStop(text), shown);
}

// The title is the name after the last slash, cut at its first full stop, with the letters after
// the first in lower case. The first letter keeps its case, and the stop in the leading "./" does
// not count because the folder is dropped before the cut.
void TErrorBoxTest::ProgramTitle_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("the program") << "/usr/bin/tikvara"
                                 << "tikvara";
    QTest::newRow("upper case after the first") << "/opt/TIKVARA"
                                                << "Tikvara";
    QTest::newRow("cut at the first full stop") << "./Tik.Vara.exe"
                                                << "Tik";
    QTest::newRow("Cyrillic") << "/x/ТИКВАРА"
                              << "Тиквара";
    QTest::newRow("a name that starts with a full stop") << "/x/.hidden"
                                                         << "";
}

void TErrorBoxTest::ProgramTitle() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(TErrorBox::ProgramTitle(file), title);
}

void TErrorBoxTest::GuardShowsErrors() {
    TErrorLog log;
    bool after = false;
    // Guard must let neither exception out, or the calls after it would not be reached.
    TErrorBox::Guard([] { throw std::runtime_error("Integer overflow"); });
    TErrorBox::Guard([] { throw TUnknownFailure(); });
    TErrorBox::Guard([&] { after = true; });
    QVERIFY(after);
    // Two entries for three calls: work that ends normally reports nothing.
    QCOMPARE(log.entries.size(), 2);
    QCOMPARE(log.entries[0].first, QStringLiteral("error_box_tests"));
    QCOMPARE(log.entries[0].second, QStringLiteral("Integer overflow."));
    QCOMPARE(log.entries[1].second, QStringLiteral("Unexpected error."));
}

void TErrorBoxTest::StandardBox() {
    // The starting values differ from the expected ones, so a property that was never read from a
    // box fails its check.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption, text;
    QList<QAbstractButton*> buttons;
    QMessageBox::StandardButton okRole = QMessageBox::NoButton;
    Qt::WindowModality modality = Qt::NonModal;
    // Has to exist before Show, as the checks straight after Show rely on the box having been read
    // and answered by then.
    TBoxAnswerer answerer([&](QMessageBox& box) {
        modality = box.windowModality();
        icon = box.icon();
        caption = box.windowTitle();
        text = box.text();
        buttons = box.buttons();
        okRole = box.standardButton(buttons.value(0));
        // Clicked last, once everything has been read from the open box. The buttons belong to the
        // box, so after Show only their number is used.
        buttons.value(0)->click();
    });
    TErrorBox::Show(QStringLiteral("Cannot open file \"/x/1.jpg\". No such file or directory"));
    QVERIFY(answerer.Seen());
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(caption, QStringLiteral("error_box_tests"));
    // The stop inside the message does not count; only its last character, a letter, decides that
    // one is added.
    QCOMPARE(text, QStringLiteral("Cannot open file \"/x/1.jpg\". No such file or directory."));
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(okRole, QMessageBox::Ok);
}

QTEST_MAIN(TErrorBoxTest)
#include "ErrorBoxTest.moc"
