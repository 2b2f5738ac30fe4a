// A board paints its frames and cells as they would paint themselves, repaints one cell for a
// tap and the whole board for a fill, and leaves clicks to the tiles under it.
#include "Board.h"
#include "Bevel.h"
#include "PictureCell.h"
#include "Tile.h"
#include "tests/qtshared/Probes.h"

#include <QTest>

namespace {

// Two cells in their frames over a stretched background, as on the work window: a picture
// smaller than its cell from the corner, and a tile. With a board over them, or without one.
struct TScene {
    explicit TScene(bool withBoard) {
        background = new TPictureCell(&ground, TPictureCell::TPlacement::Stretched);
        background->setGeometry(0, 0, 200, 200);
        background->SetPicture(PictureFixture("baseline.jpg"));
        auto* frame = new TBevel(&ground, TBevel::TStyle::Sunken);
        frame->setGeometry(kBoard);
        TBevel* cellFrames[2];
        for (TBevel*& cellFrame : cellFrames) {
            cellFrame = new TBevel(&ground, TBevel::TStyle::Raised);
        }
        cellFrames[0]->setGeometry(kCell.adjusted(-1, -1, 1, 1));
        cellFrames[1]->setGeometry(kTile.adjusted(-1, -1, 1, 1));
        cell = new TPictureCell(&ground, TPictureCell::TPlacement::TopLeft);
        cell->setGeometry(kCell);
        cell->SetPicture(PictureFixture("baseline.jpg"));
        tile = new TTile(&ground);
        tile->setGeometry(kTile);
        tile->SetPicture(PictureFixture("progressive.jpg"));
        for (TPictureCell* each : {cell, static_cast<TPictureCell*>(tile)}) {
            each->SetBackdrop(background);
        }
        if (withBoard) {
            board = new TBoard(&ground, background);
            board->setGeometry(kBoard);
            board->AddFrame(frame);
            board->AddFrame(cellFrames[0]);
            board->AddCell(cell);
            board->AddFrame(cellFrames[1]);
            board->AddCell(tile);
        }
    }

    QRect OnBoard(QRect place) const { return place.translated(-kBoard.topLeft()); }

    static constexpr QRect kBoard{10, 10, 110, 60};
    static constexpr QRect kCell{20, 20, 41, 41};
    static constexpr QRect kTile{68, 20, 41, 41};
    TGround ground;
    TPictureCell* background = nullptr;
    TPictureCell* cell = nullptr;
    TTile* tile = nullptr;
    TBoard* board = nullptr;
};

} // namespace

class TBoardTest : public QObject {
    Q_OBJECT

private slots:
    void PaintsWhatItsCellsAndFramesPaint();
    void RepaintsOneCellOrAllTheCells();
    void LetsClicksThroughToItsTiles();
};

void TBoardTest::PaintsWhatItsCellsAndFramesPaint() {
    TScene alone(false);
    TScene boarded(true);
    QCOMPARE(boarded.ground.grab().toImage(), alone.ground.grab().toImage());

    alone.tile->SetPicture(PictureFixture("cut-data.jpg"));
    boarded.tile->SetPicture(PictureFixture("cut-data.jpg"));
    QCOMPARE(boarded.ground.grab().toImage(), alone.ground.grab().toImage());
}

void TBoardTest::RepaintsOneCellOrAllTheCells() {
    TScene scene(true);
    scene.ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.ground));
    TPaintCounter painted{scene.board, scene.cell, scene.tile, scene.background};

    // A tap.
    scene.tile->SetPicture(PictureFixture("cut-data.jpg"));
    QTRY_COMPARE(painted.Of(scene.board), 1);
    QCOMPARE(painted.RegionsOf(scene.board).front(), QRegion(scene.OnBoard(TScene::kTile)));

    // A fill: the rectangle round the cells, without the board's frame and margin.
    painted.Reset();
    scene.cell->SetPicture(PictureFixture("progressive.jpg"));
    scene.tile->SetPicture(PictureFixture("baseline.jpg"));
    QTRY_COMPARE(painted.Of(scene.board), 1);
    QCOMPARE(painted.RegionsOf(scene.board).front(),
             QRegion(scene.OnBoard(TScene::kCell.united(TScene::kTile))));

    QTest::qWait(50);
    QCOMPARE(painted.Of(scene.board), 1);
    QCOMPARE(painted.Of(scene.cell) + painted.Of(scene.tile) + painted.Of(scene.background), 0);
}

void TBoardTest::LetsClicksThroughToItsTiles() {
    TScene scene(true);
    int clicks = 0;
    scene.tile->OnClick([&] { ++clicks; });
    scene.ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.ground));
    QCOMPARE(scene.ground.childAt(TScene::kTile.center()), scene.tile);
    QTest::mouseClick(scene.ground.windowHandle(), Qt::LeftButton, {}, TScene::kTile.center());
    QCOMPARE(clicks, 1);
}

QTEST_MAIN(TBoardTest)
#include "BoardTest.moc"
