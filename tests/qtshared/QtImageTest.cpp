#include "qtshared/QtImage.h"
#include "picture/Picture.h"
#include "tests/qtshared/Probes.h"
#include "tests/support/TestJpegs.h"

#include <QDir>
#include <QImage>
#include <QSize>
#include <QTest>

namespace {

const QColor kRed(220, 40, 40);
const QColor kYellow(240, 220, 40);
constexpr int kJpegTolerance = 12;

} // namespace

// The decoded pictures as Qt images that share their pixels.
class TQtImageTest : public QObject {
    Q_OBJECT

private slots:
    void ImageWrapsRgbRows();
    void ImageWrapsGreyRowsWithPalette();
    void ImageOutlivesPicture();
    void NullImage();
    // First of those that stretch: Qt's own scaling, which the others compare with, starts its
    // thread pool, and the pool's threads stay.
    void StretchStartsNoThread();
    void StretchMatchesQtScaling_data();
    void StretchMatchesQtScaling();
    void StretchOfNothingIsNull();
};

namespace {

qsizetype ThreadCount() {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

} // namespace

void TQtImageTest::ImageWrapsRgbRows() {
    const auto decoded = PictureFixture("baseline.jpg").Image();
    const QImage image = ToQImage(decoded);
    QCOMPARE(image.size(), QSize(37, 23));
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.constBits(), decoded->pixels.data());
    QVERIFY(Near(image.pixelColor(0, 0), kRed, kJpegTolerance));
    QVERIFY(Near(image.pixelColor(36, 22), kYellow, kJpegTolerance));
}

void TQtImageTest::ImageWrapsGreyRowsWithPalette() {
    const auto decoded = PictureFixture("gray.jpg").Image();
    QCOMPARE(decoded->format, TImage::TFormat::Indexed8);
    const QImage image = ToQImage(decoded);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.constBits(), decoded->pixels.data());
    QCOMPARE(image.colorTable().size(), static_cast<qsizetype>(decoded->palette.size()));
    const int index = image.pixelIndex(254, 3);
    QCOMPARE(image.pixel(254, 3), decoded->palette[index]);
    QVERIFY(qGray(image.pixel(254, 3)) > 240);
    QVERIFY(qGray(image.pixel(0, 3)) < 15);
}

// The QImage holds the decoded pixels alive by itself (a dangling wrap shows under ASan).
void TQtImageTest::ImageOutlivesPicture() {
    QImage image;
    {
        const TPicture picture = PictureFixture("baseline.jpg");
        image = ToQImage(picture.Image());
    }
    QImage copy = image;
    image = QImage();
    QVERIFY(Near(copy.pixelColor(0, 0), kRed, kJpegTolerance));
    QVERIFY(Near(copy.copy().pixelColor(36, 22), kYellow, kJpegTolerance));
}

void TQtImageTest::NullImage() { QVERIFY(ToQImage(nullptr).isNull()); }

// A window-sized stretch, drawn in one piece, shares its rows out among Qt's pool of threads,
// which then stay for the program's life with their stacks and malloc arenas.
void TQtImageTest::StretchStartsNoThread() {
    const auto decoded = PictureFixture("baseline.jpg").Image();
    const qsizetype before = ThreadCount();
    const QImage stretched = StretchedRgb32(decoded, QSize(804, 467));
    QCOMPARE(stretched.size(), QSize(804, 467));
    QCOMPARE(ThreadCount(), before);
}

void TQtImageTest::StretchMatchesQtScaling_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QSize>("size");
    const QList<QPair<const char*, QSize>> sizes = {
        {"the same size", {37, 23}},
        {"twice", {74, 46}},
        {"a window", {804, 467}},
        {"odd ratios", {101, 29}},
        {"narrower", {12, 40}},
        {"one pixel", {1, 1}},
        {"one row", {300, 1}},
        {"one column", {1, 300}},
        {"tall and narrow", {50, 131}},
        {"a third larger", {271, 209}},
        {"shrunk by odd steps", {61, 47}},
    };
    // "noise" has detail in every pixel, so that a pixel taken from its neighbour shows.
    for (const char* fixture : {"baseline.jpg", "gray.jpg", "noise"}) {
        for (const auto& [name, size] : sizes) {
            QTest::addRow("%s, %s", fixture, name) << QString::fromLatin1(fixture) << size;
        }
    }
}

// Every pixel as Qt's nearest-pixel scaling puts it, for colour and for indexed grey.
void TQtImageTest::StretchMatchesQtScaling() {
    QFETCH(QString, fixture);
    QFETCH(QSize, size);
    const auto decoded = fixture == QStringLiteral("noise")
                             ? TPicture::FromBytes(NoisyJpeg({"", 203, 157})).Image()
                             : PictureFixture(fixture.toLatin1().constData()).Image();
    const QImage expected = ToQImage(decoded)
                                .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    const QImage stretched = StretchedRgb32(decoded, size);
    QCOMPARE(stretched.format(), QImage::Format_RGB32);
    QCOMPARE(stretched.size(), size);
    QCOMPARE(stretched, expected);
}

void TQtImageTest::StretchOfNothingIsNull() {
    QVERIFY(StretchedRgb32(nullptr, QSize(10, 10)).isNull());
    QVERIFY(StretchedRgb32(PictureFixture("baseline.jpg").Image(), QSize(0, 10)).isNull());
}

QTEST_MAIN(TQtImageTest)
#include "QtImageTest.moc"
