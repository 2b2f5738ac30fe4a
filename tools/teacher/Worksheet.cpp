/*
 * Lays out a plan of questions as an A4 PDF, moving one running top coordinate down the page.
 * WriteWorksheet opens the writer, prints the title and hands each question with its loaded
 * picture to DrawRow, which places two DrawBoard grids, the signs and the answer box. They all
 * draw on one painter, so a font set in one step stays in force for the next.
 */
#include "Worksheet.h"

#include "quiz/Boards.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <stdexcept>

namespace {

// In the writer's units, 1/10 mm: a row of two 4 × 3 boards fits the width of A4.
constexpr int kCell = 90;
constexpr int kGap = 10;
constexpr int kBoardWidth = 4 * kCell + 3 * kGap;
constexpr int kBoardHeight = 3 * kCell + 2 * kGap;
// The 120 is the strip DrawRow keeps above the boards for the expression: 290 + 120 = 410.
constexpr int kRowHeight = kBoardHeight + 120;

// A picture that cannot be loaded comes back as a null image, for which DrawBoard draws circles.
QImage PictureOf(const std::filesystem::path& folder, const std::string& picture) {
    return QImage(QFile::decodeName(QByteArray::fromStdString((folder / picture).string())));
}

void DrawBoard(QPainter& painter, int left, int top, std::int32_t count, const QImage& picture) {
    painter.drawRect(left - kGap, top - kGap, kBoardWidth + 2 * kGap, kBoardHeight + 2 * kGap);
    // A negative count leaves the frame empty; one above kOperandCells is cut to it.
    const int shown = std::clamp<std::int32_t>(count, 0, kOperandCells);
    for (int cell = 0; cell < shown; ++cell) {
        // Cells fill row by row: cell 6 is column 2 of row 1, so 200 right and 100 down.
        const QRect place(left + (cell % 4) * (kCell + kGap), top + (cell / 4) * (kCell + kGap),
                          kCell, kCell);
        if (picture.isNull()) {
            painter.drawEllipse(place.adjusted(10, 10, -10, -10));
        } else {
            painter.drawImage(place, picture);
        }
    }
}

void DrawRow(QPainter& painter, int top, int width, const TPlannedQuestion& question,
             const QImage& picture) {
    QFont font = painter.font();
    font.setPointSize(16);
    painter.setFont(font);
    painter.drawText(QRect(0, top, width, 100), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(question.expression));
    const int boards = top + 120;
    DrawBoard(painter, 40, boards, question.first, picture);
    painter.drawText(QRect(40 + kBoardWidth, boards, 200, kBoardHeight), Qt::AlignCenter,
                     QString::fromStdString(question.sign));
    // The first board ends at 40 + 390 = 430 and the sign takes 200, so this one starts at 630.
    DrawBoard(painter, 240 + kBoardWidth, boards, question.second, picture);
    painter.drawText(QRect(240 + 2 * kBoardWidth, boards, 200, kBoardHeight), Qt::AlignCenter,
                     QStringLiteral("="));
    painter.drawRect(440 + 2 * kBoardWidth, boards + kBoardHeight / 4, 250, kBoardHeight / 2);
}

} // namespace

void WriteWorksheet(const QString& pdf, const QString& title,
                    const std::vector<TPlannedQuestion>& plan,
                    const std::filesystem::path& folder) {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(254); // one unit is 0.1 mm
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Тиквара"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw std::runtime_error("не удалось записать «" + pdf.toStdString() + "»");
    }
    // Read only after the page size and resolution are set, since both change the result.
    const int width = writer.width();
    const int height = writer.height();
    QFont heading = painter.font();
    heading.setPointSize(20);
    painter.setFont(heading);
    painter.drawText(QRect(0, 0, width, 150), Qt::AlignLeft | Qt::AlignTop, title);
    int top = 200;
    for (const TPlannedQuestion& question : plan) {
        // The extra 20 leaves room for the frame, which reaches kGap below the boards.
        if (top + kRowHeight + 2 * kGap > height) {
            writer.newPage();
            top = 0;
        }
        DrawRow(painter, top, width, question, PictureOf(folder, question.picture));
        top += kRowHeight + 60;
    }
    if (!painter.end()) {
        throw std::runtime_error("не удалось записать «" + pdf.toStdString() + "»");
    }
}
