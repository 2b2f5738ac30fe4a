/*
 * Checks that ToQImage wraps decoded pixels without copying them, for both RGB and palette
 * pictures. The tests compare buffer addresses, sample pixels, and then drop the owners to see
 * that the image keeps its data.
 */
#include "QtImage.h"
#include "Probes.h"
#include "picture/Picture.h"

#include <QImage>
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
};

void TQtImageTest::ImageWrapsRgbRows() {
    const auto decoded = PictureFixture("baseline.jpg").Image();
    const QImage image = ToQImage(decoded);
    QCOMPARE(image.size(), QSize(37, 23));
    QCOMPARE(image.format(), QImage::Format_RGB888);
    // Equal addresses prove sharing. constBits matters, since bits could detach the image and give
    // it a new buffer.
    QCOMPARE(image.constBits(), decoded->pixels.data());
    QVERIFY(Near(image.pixelColor(0, 0), kRed, kJpegTolerance));
    // The last pixel shows up a wrong row stride: 37 pixels of 3 bytes make 111, not a multiple of
    // four.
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
    // The ramp runs from dark at the left to bright at the right, so swapped or shifted columns
    // fail.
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
    // The copy shares the first image's data, so clearing the first must not release the pixels.
    QImage copy = image;
    image = QImage();
    QVERIFY(Near(copy.pixelColor(0, 0), kRed, kJpegTolerance));
    QVERIFY(Near(copy.copy().pixelColor(36, 22), kYellow, kJpegTolerance));
}

void TQtImageTest::NullImage() { QVERIFY(ToQImage(nullptr).isNull()); }

QTEST_MAIN(TQtImageTest)
#include "QtImageTest.moc"
