/*
 * Checks the error box from its text functions up to the window itself. The text functions run
 * over tables, where Qt Test calls a slot's _data partner first and then the slot once per row.
 * The tests of the real box set up an answerer before Show(), which blocks until the box closes;
 * the answerer copies what it sees into local variables and clicks the button, and the comparisons
 * follow once Show() has returned. The guard's test reads titles and texts from a log instead.
 */
#include "qtshared/ErrorBox.h"
#include "tests/qtshared/BoxAnswerer.h"
#include "tests/qtshared/ErrorLog.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>

#include <new>
#include <stdexcept>

namespace {

// Not derived from std::exception, so a handler for that type misses it and the guard needs a
// catch-all.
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
    void ShownText_data();
    void ShownText();
    void StandardBox();
    void MarkupShownAsText();
};

// The rows pin a rule on the last character's code: up to that of the full stop (0x2E) the text
// stays as it is, above it a stop is added. Hence "a-" (0x2D) is unchanged while "a/" (0x2F) gains
// one, as do digits and Cyrillic letters. Empty text has no last character and stays empty.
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

// The folder goes first, then all from the first full stop on, and what follows the first letter
// is put in lower case. In "./Tik.Vara.exe" the stop of "./" therefore does not count, and
// ".hidden" leaves nothing.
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
    // None of the three exceptions may leave Guard, or the test would end here.
    TErrorBox::Guard([] { throw std::runtime_error("Integer overflow"); });
    TErrorBox::Guard([] { throw TUnknownFailure(); });
    TErrorBox::Guard([] { throw std::bad_alloc(); });
    // Work that does not throw runs to its end and adds no entry, so the log still holds three.
    TErrorBox::Guard([&] { after = true; });
    QVERIFY(after);
    QCOMPARE(log.entries.size(), 3);
    QCOMPARE(log.entries[0].first, QStringLiteral("error_box_tests"));
    QCOMPARE(log.entries[0].second, QStringLiteral("Integer overflow."));
    QCOMPARE(log.entries[1].second, QStringLiteral("Unexpected error."));
    // Running out of memory has a text of its own, unlike the error above, whose what() is shown
    // with a full stop added.
    QCOMPARE(log.entries[2].second, QStringLiteral("Out of memory."));
}

void TErrorBoxTest::ShownText_data() {
    const QString apple = QString::fromUtf8("\xF0\x9F\x8D\x8E"); // U+1F34E, a surrogate pair
    const QString tail = QStringLiteral("' is not a valid integer value.");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start"); // what the shown text starts with
    QTest::addColumn<QString>("end");   // and ends with
    QTest::addColumn<bool>("cut");
    QTest::newRow("short") << "Division by zero."
                           << "Division by zero."
                           << "Division by zero." << false;
    // An octal escape takes at most three digits, so \0002 is a NUL followed by the digit 2. The
    // NUL is shown as a backslash and a zero.
    QTest::newRow("a NUL") << QStringLiteral("'1\0002' is not a valid integer value.")
                           << "'1\\02' is" << tail << false;
    QTest::newRow("ten megabytes") << "'" + QString(10'000'000, 'x') + tail << "'xxx"
                                   << "xxx" + tail << true;
    QTest::newRow("surrogate pairs")
        << "'" + apple.repeated(100'000) + tail << "'" + apple << apple + tail << true;
    // Characters without width are cut too: the limit cannot rest on how wide the text looks.
    QTest::newRow("a million zero-width spaces")
        << "'" + QString(1'000'000, QChar(0x200B)) + tail << "'" << tail << true;
    // A NUL doubles when shown, so these 100,000 become 200,000 characters.
    QTest::newRow("NULs past the cut") << "'" + QString(100'000, QChar(0)) + tail << "'\\0"
                                       << "\\0" + tail << true;
}

// The box never lays out more than it could show: the start and the end of a long message stay,
// cut in the middle between whole characters.
void TErrorBoxTest::ShownText() {
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, cut);
    QElapsedTimer clock;
    // The time limit is for the rows of up to ten million characters, which must not be processed
    // at a cost that grows out of hand.
    clock.start();
    const QString boxed = TErrorBox::ShownText(text);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // A cut text is followed by how much of it was left out.
    const QRegularExpressionMatch note =
        QRegularExpression(
            "\\n\\n\\(Сообщение не поместилось: не показано знаков: (\\d+) из (\\d+)\\.\\)$")
            .match(boxed);
    QCOMPARE(note.hasMatch(), cut);
    const QString shown = cut ? boxed.left(note.capturedStart()) : boxed;
    QVERIFY2(shown.startsWith(start), qPrintable(shown.left(40)));
    QVERIFY2(shown.endsWith(end), qPrintable(shown.right(40)));
    QCOMPARE(shown.contains(QChar(0x2026)), cut);
    if (cut) {
        // What shows and what was left out make the whole text, each NUL as its two characters
        // and each surrogate pair as one.
        const QString visible = QString(text).replace(QChar(0), QStringLiteral("\\0"));
        // Counted in code points, since size() would count a surrogate pair twice: the row of
        // 100,000 apples has 1 + 100,000 + 31 = 100,032 characters here.
        const qsizetype whole = visible.toUcs4().size();
        QCOMPARE(note.captured(2).toLongLong(), whole);
        // The 1 is the ellipsis that stands for the gap: of 100 characters with 40 left out, 61
        // are shown, and 61 - 1 + 40 is 100 again.
        QCOMPARE(shown.toUcs4().size() - 1 + note.captured(1).toLongLong(), whole);
    }
    QVERIFY(!shown.contains(QChar(0)));
    QVERIFY2(shown.size() < 8000, qPrintable(QString::number(shown.size())));
    // A high surrogate must be followed by a low one and a low one preceded by a high one, which
    // fails if a cut splits a pair.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QVERIFY(!shown[i].isHighSurrogate() ||
                (i + 1 < shown.size() && shown[i + 1].isLowSurrogate()));
        QVERIFY(!shown[i].isLowSurrogate() || (i > 0 && shown[i - 1].isHighSurrogate()));
    }
}

// A message quotes the data folder's text, which the box must not take for markup.
void TErrorBoxTest::MarkupShownAsText() {
    QString text;
    // Starts as the format under which Qt may take <b> for markup, so the comparison below passes
    // only if the box was set to plain text.
    Qt::TextFormat format = Qt::AutoText;
    TBoxAnswerer answerer([&](QMessageBox& box) {
        text = box.text();
        format = box.textFormat();
        // The click ends the box's loop; without it Show() would not return.
        box.buttons().value(0)->click();
    });
    TErrorBox::Show(QStringLiteral("'<b>1</b>' is not a valid integer value"));
    QVERIFY(answerer.Seen());
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(text, QStringLiteral("'<b>1</b>' is not a valid integer value."));
}

void TErrorBoxTest::StandardBox() {
    // The starting values differ from the expected ones, so a box that was never met cannot pass.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption, text;
    QList<QAbstractButton*> buttons;
    QMessageBox::StandardButton okRole = QMessageBox::NoButton;
    Qt::WindowModality modality = Qt::NonModal;
    TBoxAnswerer answerer([&](QMessageBox& box) {
        modality = box.windowModality();
        icon = box.icon();
        caption = box.windowTitle();
        text = box.text();
        // The buttons belong to the box, so after Show() returns only the length of this list is
        // used, not its pointers.
        buttons = box.buttons();
        okRole = box.standardButton(buttons.value(0));
        buttons.value(0)->click();
    });
    TErrorBox::Show(QStringLiteral("Cannot open file \"/x/1.jpg\". No such file or directory"));
    QVERIFY(answerer.Seen());
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(caption, QStringLiteral("error_box_tests"));
    QCOMPARE(text, QStringLiteral("Cannot open file \"/x/1.jpg\". No such file or directory."));
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(okRole, QMessageBox::Ok);
}

// The class has Q_OBJECT in a .cpp file, so moc's output for it has to be included here, after its
// definition.
QTEST_MAIN(TErrorBoxTest)
#include "ErrorBoxTest.moc"
