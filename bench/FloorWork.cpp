/*
 * Does the bare file, decode and paint work of an Ok press or a tap, so that benchmarks can time
 * it. A press loads the placeholder and then the question picture through remembered stamps,
 * decodes the question picture once, and leaves the images for DrawPress to paint. A tap only
 * repeats the load. Paths are relative, so the working directory must be the data folder before a
 * TAnswerFloor is constructed.
 */
#include "FloorWork.h"

#include "Fonts.h"

#include <QPainter>
#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

bool Load(const std::string& path, TSeenFile& seen) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        close(fd);
        return false;
    }
    // Device, inode, size and modification time to the nanosecond must all match for the bytes in
    // memory to be kept; a file replaced under the same name is read again.
    const bool same = status.st_dev == seen.device && status.st_ino == seen.inode &&
                      status.st_size == seen.size &&
                      status.st_mtim.tv_sec == seen.modified.tv_sec &&
                      status.st_mtim.tv_nsec == seen.modified.tv_nsec;
    if (!same) {
        seen = {status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                TBytes(static_cast<std::size_t>(status.st_size) + 1)};
        const ssize_t n = read(fd, seen.bytes.data(), seen.bytes.size());
        seen.bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

QImage DecodeToWindowFormat(const TBytes& bytes) {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    if (!DecodeJpeg(bytes, width, height, rgb)) {
        return {};
    }
    // The first QImage only borrows rgb's memory; the conversion makes an image with its own
    // pixels, which outlives the vector. The stride is given because the rows are packed: 41
    // pixels take 123 bytes, where QImage would assume 124.
    return QImage(rgb.data(), width, height, width * 3, QImage::Format_RGB888)
        .convertToFormat(QImage::Format_RGB32);
}

namespace {

const std::string kPlaceholder = "ris/icon.jpg";

// The words said of a wrong answer, as many and as long as the quiz's.
const std::array<const char*, 8> kWords = {
    "Плохо", "Не повезло", "Не угадал", "Бывает", "Не горюй", "Неверно", "Ух-Ух", "Я опечален",
};

// Panel6 and Panel8 of the work window.
constexpr QRect kWordPanel(184, 280, 137, 25);
constexpr QRect kCountPanel(325, 281, 100, 23);

void DrawCaption(QPainter& painter, const QRect& panel, const QColor& fill, const QColor& pen,
                 const QString& text) {
    painter.fillRect(panel, fill);
    painter.setPen(pen);
    painter.drawText(panel.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, text);
}

} // namespace

TAnswerFloor::TAnswerFloor() {
    Load(kPlaceholder, placeholderFile);
    placeholder = DecodeToWindowFormat(placeholderFile.bytes);
}

std::string TAnswerFloor::Picture(int n) { return "ris/" + std::to_string(n) + ".jpg"; }

bool TAnswerFloor::Blank() {
    struct stat status {};
    bool loaded = stat(kPlaceholder.c_str(), &status) == 0;
    for (int i = 0; i < kPlaceholderLoads; ++i) {
        // Load stands before && so that it still runs after an earlier failure.
        loaded = Load(kPlaceholder, placeholderFile) && loaded;
    }
    blank = true;
    return loaded && !placeholder.isNull();
}

bool TAnswerFloor::Press(int n) {
    const std::string questionPath = Picture(n);
    bool loaded = Blank();
    blank = false;
    struct stat status {};
    loaded = stat(questionPath.c_str(), &status) == 0 && loaded;
    for (int i = 0; i < kQuestionLoads; ++i) {
        loaded = Load(questionPath, questionFile) && loaded;
    }
    // Decoded on every press, even when the stamp matched and nothing was read.
    question = DecodeToWindowFormat(questionFile.bytes);
    return loaded && !question.isNull() && !placeholder.isNull();
}

// Decodes nothing, so the question image stays that of the last Press.
bool TAnswerFloor::Tap(int n) { return Load(Picture(n), questionFile); }

void DrawCaptions(QPainter& painter, int press) {
    static const QFont font = MsSansSerifFont(13, true);
    painter.setFont(font);
    // The words repeat every eight presses: press 9 takes index 1.
    DrawCaption(painter, kWordPanel, QColor(240, 240, 240), QColor(255, 0, 255),
                QString::fromUtf8(kWords[static_cast<std::size_t>(press) % kWords.size()]));
    DrawCaption(painter, kCountPanel, QColor(192, 192, 192), QColor(128, 0, 128),
                QStringLiteral("Неверно %1").arg(press));
}

// Sixteen cells a row, 48 pixels apart: cell 24 lies at (400, 72).
QPoint CellPlace(int i) { return {16 + 48 * (i % 16), 24 + 48 * (i / 16 % 6)}; }

void DrawPress(QPainter& painter, const TAnswerFloor& floor, int press) {
    const QRect cell(0, 0, TAnswerFloor::kCellSize, TAnswerFloor::kCellSize);
    for (int i = 0; i < TAnswerFloor::kChangedCells; ++i) {
        painter.drawImage(CellPlace(i), floor.CellImage(i), cell);
    }
    DrawCaptions(painter, press);
}
