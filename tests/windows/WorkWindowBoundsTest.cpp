#include "AllocationFailure.h"
#include "CaptionPanel.h"
#include "WorkWindowFixture.h"
#include "quiz/QuizView.h"
#include "quiz/Texts.h"
#include "tests/qtshared/BoxAnswerer.h"
#include "tests/qtshared/ErrorLog.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// Generous for a loaded two-core machine: each step here takes well under a second.
constexpr qint64 kWatchdogMs = 5000;

const QChar kEllipsis(0x2026);

// Where a panel's interior shows anything but its fill colour.
QRect InkBounds(TCaptionPanel& panel) {
    const QImage image = panel.grab().toImage();
    const int edge = panel.EdgeWidth();
    QRect bounds;
    for (int y = edge; y < image.height() - edge; ++y) {
        for (int x = edge; x < image.width() - edge; ++x) {
            if (image.pixelColor(x, y) != panel.Colour()) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }

} // namespace

// What the window shows of texts too long for their place, and of failures that no file
// foresees.
class TWorkWindowBoundsTest : public TWorkWindowFixture {
    Q_OBJECT

private slots:
    void init() { Open(); }
    void cleanup() { Close(); }

    void HugeExpressionDrawnQuickly();
    void LongOperandBoxShownQuickly();
    void OwnTextsShrinkToFit_data();
    void OwnTextsShrinkToFit();
    void NulInAnExpressionShown();
    void NulInAnOperandShown();
    void AllocationFailureIsAnErrorBox();
};

// Laid out whole, a caption of this size crashes Qt's text layout.
void TWorkWindowBoundsTest::HugeExpressionDrawnQuickly() {
    const std::string expression = std::string(150'000'000, '7') + "+1=";
    QElapsedTimer clock;
    clock.start();
    form3->SetPanelText(TPanel::Panel5, expression);
    const QRect ink = InkBounds(*Panel(5));
    QVERIFY2(clock.elapsed() < kWatchdogMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(Panel(5)->Caption().size(), qsizetype(expression.size()));
    const QString shown = Panel(5)->ShownText();
    QVERIFY2(shown.startsWith(QStringLiteral("777")) && shown.endsWith(kEllipsis),
             qPrintable(shown));
    QVERIFY(!ink.isNull());
}

// The box quotes the operand; laid out whole, ten megabytes of it hold the window for minutes.
void TWorkWindowBoundsTest::LongOperandBoxShownQuickly() {
    folder->Write("ris/slog.plv", "\xB9"
                                  "1\r\n2+" +
                                      std::string(10'000'000, 'x') + "=\r\n");
    folder->WritePicture("ris/1.jpg", Rgb(kRed));
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    qint64 shownAfter = -1;
    QElapsedTimer clock;
    TBoxAnswerer answerer([&](QMessageBox& box) {
        shownAfter = clock.elapsed();
        text = box.text();
        format = box.textFormat();
        box.buttons().value(0)->click();
    });
    clock.start();
    StartAddition();
    QVERIFY(answerer.Seen());
    QVERIFY2(clock.elapsed() < kWatchdogMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(shownAfter >= 0 && shownAfter < kWatchdogMs, qPrintable(QString::number(shownAfter)));
    // The message's start and end, then how much of it was left out.
    const qsizetype note = text.lastIndexOf(QStringLiteral("\n\n(Сообщение не поместилось: "));
    QVERIFY2(note > 0, qPrintable(text.right(80)));
    QVERIFY2(text.startsWith(QStringLiteral("'xxx")), qPrintable(text.left(80)));
    QVERIFY2(text.left(note).endsWith(QStringLiteral("xxx' is not a valid integer value.")),
             qPrintable(text.right(80)));
    QVERIFY(text.contains(kEllipsis));
    QVERIFY2(text.size() < 5000, qPrintable(QString::number(text.size())));
    QCOMPARE(format, Qt::PlainText);
}

void TWorkWindowBoundsTest::OwnTextsShrinkToFit_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fitsAtItsSize");
    QTest::newRow("a short expression") << 5 << "2+1=" << true;
    QTest::newRow("no task file") << 5 << FromView(kTaskFileMissing) << false;
    QTest::newRow("no level") << 5 << FromView(kLevelMissing) << false;
    QTest::newRow("no first picture") << 5 << FromView(kFirstPictureMissing) << false;
    QTest::newRow("no picture") << 5 << FromView(kPictureMissing) << false;
    for (std::string_view caption : kOperationCaptions) {
        QTest::addRow("%s", caption.data()) << 4 << FromView(caption) << true;
    }
    QTest::newRow("right count") << 7 << FromView(kRightCount) + "999" << true;
    QTest::newRow("wrong count") << 8 << FromView(kWrongCount) + "999" << true;
    QTest::newRow("wrong count of a long file") << 8 << FromView(kWrongCount) + "12345678" << false;
}

// Read whole, in the panel's font: at its own size when it fits, else in a smaller size of it.
void TWorkWindowBoundsTest::OwnTextsShrinkToFit() {
    QFETCH(int, panel);
    QFETCH(QString, text);
    QFETCH(bool, fitsAtItsSize);
    TCaptionPanel* target = Panel(panel);
    const int designSize = target->font().pixelSize();
    form3->SetPanelText(TPanel(panel), text.toStdString());
    QCOMPARE(target->ShownText(), text);
    const QFont shownFont = target->ShownFont();
    QCOMPARE(shownFont.family(), target->font().family());
    QCOMPARE(shownFont.bold(), target->font().bold());
    if (fitsAtItsSize) {
        QCOMPARE(shownFont.pixelSize(), designSize);
    } else {
        QVERIFY2(shownFont.pixelSize() < designSize, qPrintable(QString::number(designSize)));
    }
    const int interior = target->width() - 2 * target->EdgeWidth();
    QVERIFY(QFontMetricsF(shownFont).horizontalAdvance(text) <= interior);
    // Nothing drawn runs into the panel's edges, as a text cut off by them would.
    const QRect ink = InkBounds(*target);
    QVERIFY(!ink.isNull());
    QVERIFY2(ink.left() > target->EdgeWidth() &&
                 ink.right() < target->width() - 1 - target->EdgeWidth(),
             qPrintable(QStringLiteral("ink from x = %1 to %2").arg(ink.left()).arg(ink.right())));
}

// A NUL in a task file's line is shown where it stands, not taken as the text's end.
void TWorkWindowBoundsTest::NulInAnExpressionShown() {
    form3->SetPanelText(TPanel::Panel5, std::string("1\0+1=", 5));
    QCOMPARE(Panel(5)->ShownText(), QStringLiteral("1\\0+1="));
}

// A NUL in an operand is quoted where it stands in the error's message, not taken for its end.
void TWorkWindowBoundsTest::NulInAnOperandShown() {
    TErrorLog errors;
    using namespace std::string_literals;
    folder->Write("ris/slog.plv", "\xB9"
                                  "1\r\n2+1\0002=\r\n"s);
    folder->WritePicture("ris/1.jpg", Rgb(kRed));
    StartAddition();
    QCOMPARE(errors.entries.size(), 1);
    QCOMPARE(errors.entries[0].second, QStringLiteral("'1\\02' is not a valid integer value."));
}

// Memory that runs out inside an operation is reported as any other error, and the window goes
// on: the next Start runs normally.
void TWorkWindowBoundsTest::AllocationFailureIsAnErrorBox() {
    TErrorLog errors;
    folder->Write("ris/slog.plv", kAdditions);
    folder->WritePicture("ris/1.jpg", Rgb(kRed));
    form3->N1Click(QStringLiteral("Сложение"));
    form3->N11Click(QStringLiteral("&1 уровень"));
    FailNextAllocation();
    form3->N5Click();
    QVERIFY(AllocationFailed());
    QCOMPARE(errors.entries.size(), 1);
    QCOMPARE(errors.entries[0].second, QStringLiteral("Out of memory."));

    form3->N5Click();
    QCOMPARE(errors.entries.size(), 1);
    QCOMPARE(Panel(5)->Caption(), QStringLiteral("2+1="));
    QVERIFY(Near(CellColour(1), kRed, kJpegTolerance));
}

QTEST_MAIN(TWorkWindowBoundsTest)
#include "WorkWindowBoundsTest.moc"
