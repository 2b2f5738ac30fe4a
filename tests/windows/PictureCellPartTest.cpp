// What a cell keeps of its picture and what it draws: the part it shows, pixel for pixel as the
// whole picture has it there, however large the picture; a picture of too many scans refused
// before the cell changes; and grey, not the end of the program, when drawing runs out of memory.
#include "AllocationFailure.h"
#include "PictureCell.h"
#include "picture/Picture.h"
#include "qtshared/QtImage.h"
#include "tests/support/TestJpegs.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fstream>
#include <unistd.h>

namespace {

const std::string kFixtures = TIKVARA_PICTURE_FIXTURES;

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the whole decode of the picture gives where the cell shows it: the pixels of the cell
// before its pictures were decoded by parts.
QImage Expected(const TPicture& picture, QPoint place, QSize cell) {
    QImage expected(cell, QImage::Format_RGB32);
    expected.fill(Qt::magenta);
    QPainter painter(&expected);
    painter.drawImage(place, ToQImage(picture.Image()).convertToFormat(QImage::Format_RGB32));
    return expected;
}

} // namespace

class TPictureCellPartTest : public QObject {
    Q_OBJECT
private slots:
    void ShowsWhatTheWholePictureShows_data();
    void ShowsWhatTheWholePictureShows();
    void KeepsOnlyWhatItShows();
    void RefusesAPictureOfTooManyScansUnchanged();
    void DrawsGreyWhenMemoryRunsOut();

private:
    QTemporaryDir folder;
};

void TPictureCellPartTest::ShowsWhatTheWholePictureShows_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("centred");
    const auto bytes = [](const std::vector<std::uint8_t>& jpeg) {
        return QByteArray(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size()));
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> jpeg;
    } pictures[] = {
        {"baseline 4:2:0", NoisyJpeg({"", 203, 157})},
        {"progressive", NoisyJpeg({"", 203, 157, false, true})},
        {"grey", NoisyJpeg({"", 203, 157, true})},
        {"grey progressive, wider than high", NoisyJpeg({"", 301, 77, true, true})},
        {"grey ramp, one row of blocks", BytesOf(kFixtures + "/gray.jpg")},
        {"smaller than the cell", BytesOf(kFixtures + "/baseline.jpg")},
    };
    for (const auto& picture : pictures) {
        QTest::addRow("%s, from the corner", picture.name) << bytes(picture.jpeg) << false;
        QTest::addRow("%s, centred", picture.name) << bytes(picture.jpeg) << true;
    }
}

void TPictureCellPartTest::ShowsWhatTheWholePictureShows() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, centred);
    const TPicture picture =
        TPicture::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    QWidget ground;
    ground.resize(100, 100);
    TPictureCell cell(&ground, centred ? TPictureCell::TPlacement::Centred
                                       : TPictureCell::TPlacement::TopLeft);
    cell.setGeometry(8, 8, 41, 41);
    cell.SetPicture(picture);
    const QPoint place =
        centred ? QPoint((41 - picture.Width()) / 2, (41 - picture.Height()) / 2) : QPoint(0, 0);
    const QImage expected = Expected(picture, place, cell.size());
    const QImage actual = cell.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect shown = QRect(place, QSize(picture.Width(), picture.Height())) & cell.rect();
    int differing = 0;
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        for (int x = shown.left(); x <= shown.right(); ++x) {
            differing += actual.pixel(x, y) != expected.pixel(x, y);
        }
    }
    QCOMPARE(differing, 0);
}

// Every cell showing another picture of 8192 x 8192 took 448 MiB: the picture decoded whole, and
// again at 32 bits for drawing.
void TPictureCellPartTest::KeepsOnlyWhatItShows() {
    const std::vector<std::uint8_t> baseline = BytesOf(kFixtures + "/baseline.jpg");
    QWidget ground;
    std::vector<std::unique_ptr<TPictureCell>> cells;
    const long before = ResidentKiB();
    for (int i = 0; i < 4; ++i) {
        const std::string path = folder.filePath(QString("%1.jpg").arg(i)).toStdString();
        WriteBytes(path, WithSize(baseline, 8192 - i, 8192));
        cells.push_back(
            std::make_unique<TPictureCell>(&ground, i == 0 ? TPictureCell::TPlacement::Centred
                                                           : TPictureCell::TPlacement::TopLeft));
        cells.back()->setGeometry(8 + 48 * i, 8, 41, 41);
        cells.back()->SetPicture(TPicture::Load(path));
        cells.back()->grab();
        QVERIFY(cells.back()->Shown()->width <= 41 && cells.back()->Shown()->height <= 41);
    }
    const long grown = ResidentKiB() - before;
    QVERIFY2(grown < 32 * 1024, qPrintable(QString("%1 KiB").arg(grown)));
}

// 3000 empty scans over 8192 x 8192 froze the window for 20 seconds when the cell was drawn.
void TPictureCellPartTest::RefusesAPictureOfTooManyScansUnchanged() {
    QWidget ground;
    TPictureCell cell(&ground);
    cell.setGeometry(0, 0, 41, 41);
    cell.SetPicture(TPicture::Load(kFixtures + "/baseline.jpg"));
    const auto shown = cell.Shown();
    const TPicture bomb = TPicture::FromBytes(ScanBomb(8192, 8192, 3000));
    const auto start = std::chrono::steady_clock::now();
    QVERIFY_THROWS_EXCEPTION(TPictureError, cell.SetPicture(bomb));
    QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(10));
    QCOMPARE(cell.Shown(), shown);
}

// Only a stretched cell decodes its picture whole while it paints, and the 192 MiB of an
// 8192 x 8192 picture is more than this machine has to give: std::bad_alloc ended the program.
void TPictureCellPartTest::DrawsGreyWhenMemoryRunsOut() {
    QWidget ground;
    TPictureCell cell(&ground, TPictureCell::TPlacement::Stretched);
    cell.setGeometry(0, 0, 60, 40);
    cell.SetPicture(
        TPicture::FromBytes(WithSize(BytesOf(kFixtures + "/baseline.jpg"), 8192, 8192)));
    QImage drawn;
    {
        TLargeAllocationsFail outOfMemory(64 << 20);
        drawn = cell.grab().toImage();
    }
    QCOMPARE(drawn.pixelColor(0, 0), QColor(128, 128, 128));
    QCOMPARE(drawn.pixelColor(59, 39), QColor(128, 128, 128));
}

QTEST_MAIN(TPictureCellPartTest)
#include "PictureCellPartTest.moc"
