#include "core/board_preparation.h"
#include "core/game.h"
#include "support/board_fixture.h"
#include "support/fake_frontend.h"
#include "view/board_renderer.h"

#include <QGuiApplication>
#include <QImage>

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

void QuaderonInitResources();

namespace quaderon::testing {
namespace {

struct GeometryCase {
    int sizeMode;
    ScreenClass screen;
    bool oddWidth, oddHeight;
    int w, h, plainX, plainY, centredX, centredY, sheetX, sheetY;
};

class Geometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(Geometry, SquareSizesOriginsAndSheetColumns)
{
    const auto& c = GetParam();
    const BoardGeometry g = BoardRenderer::GeometryFor(c.sizeMode, c.screen, c.oddWidth, c.oddHeight);
    EXPECT_EQ(g.W, c.w);
    EXPECT_EQ(g.H, c.h);
    EXPECT_EQ(g.PlainX, c.plainX);
    EXPECT_EQ(g.PlainY, c.plainY);
    EXPECT_EQ(g.CentredX, c.centredX);
    EXPECT_EQ(g.CentredY, c.centredY);
    EXPECT_EQ(g.SheetX, c.sheetX);
    EXPECT_EQ(g.SheetY, c.sheetY);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Geometry,
    ::testing::Values(
        // Normal board, small screen: a level of even width is shifted by half a square, 15 pixels.
        GeometryCase{5, ScreenClass::Small, false, false, 31, 23, 0, 0, 15, 11, 0, 0},
        GeometryCase{5, ScreenClass::Small, true, true, 31, 23, 0, 0, 0, 0, 0, 0},
        GeometryCase{0, ScreenClass::Small, false, false, 17, 13, 14, 33, 22, 39, 0, 174},
        GeometryCase{5, ScreenClass::Large, false, true, 39, 29, 0, 0, 19, 0, 62, 0},
        GeometryCase{0, ScreenClass::Large, false, false, 22, 17, 7, 34, 18, 42, 34, 174},
        GeometryCase{1, ScreenClass::Large, true, false, 39, 29, 0, 0, 0, 14, 62, 0}));

TEST(Geometry, BoardImageHoldsTheNormalBoard)
{
    EXPECT_EQ(BoardRenderer::BoardImageSize(ScreenClass::Small), QSize(589, 391));
    EXPECT_EQ(BoardRenderer::BoardImageSize(ScreenClass::Large), QSize(741, 493));
}

QGuiApplication& App()
{
    return quaderon::testing::TestApplication();
}

// Renders a small level with the real tile sheet and compares squares with the sheet's pictures.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        QuaderonInitResources();
        sheet = QImage(":/images/tiles.png").convertToFormat(QImage::Format_RGB32);
        background = QImage(":/images/background.png").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(sheet.isNull());
        renderer.SetTileSheet(sheet);
        renderer.SetBackground(background, false);
        SetBoard(game, {"######", "#@$ .#", "#  * #", "######"}, 6, 6);
        game.WallStyle = 3;
    }

    void Draw()
    {
        PrepareBoardForDrawing(game);
        game.BoardPrepared = true;
        renderer.UpdateBoardGeometry();
        renderer.DrawBoard();
    }

    QImage Square(int col, int row) const { return renderer.Image().copy(renderer.SquareRect(col, row)); }
    QImage Tile(int x, int y) const { return sheet.copy(x, y, 39, 29); }

    FakeFrontend ui;
    Game game{ui};
    BoardRenderer renderer{game, ScreenClass::Large};
    QImage sheet, background;
};

TEST_F(RenderTest, SquaresShowTheirTiles)
{
    game.PusherFrame = 3; // the frame the cell tiles show
    Draw();
    // Large set, normal board: cells at x 62, walls at x 101, rows 29 apart.
    EXPECT_EQ(Square(6, 6), Tile(101, 29 * 3)) << "wall in style 3";
    EXPECT_EQ(Square(9, 7), Tile(62, 0)) << "floor";
    EXPECT_EQ(Square(10, 7), Tile(62, 29)) << "goal";
    // A box is composed over the floor: the composition equals the whole-square box tile.
    EXPECT_EQ(Square(8, 7), Tile(62, 29 * 2)) << "box";
    EXPECT_EQ(Square(9, 8), Tile(62, 29 * 3)) << "box on goal";
    EXPECT_EQ(Square(7, 7), Tile(62, 29 * 4)) << "pusher (frame of the cell tile)";
}

TEST_F(RenderTest, OuterSquaresAndTransparentFloorShowTheBackground)
{
    Draw();
    const QImage outside = Square(2, 2);
    EXPECT_NE(outside, Tile(101, 29 * 3));
    EXPECT_NE(outside, Tile(62, 0));
    // Transparent floor: a floor square is not painted, the background shows.
    game.Commands.SetChecked("mnuWegTransp", true);
    game.Board = game.StartBoard;
    Draw();
    EXPECT_NE(Square(9, 7), Tile(62, 0));
    EXPECT_EQ(Square(10, 7), Tile(62, 29)) << "goals stay painted";
    // In edit mode the floor is always painted.
    game.EditMode = 1;
    game.Board = game.StartBoard;
    Draw();
    EXPECT_EQ(Square(9, 7), Tile(62, 0));
}

TEST_F(RenderTest, TagNumbersSitInOppositeCorners)
{
    game.TagsActive = 1;
    game.BoxTags[Idx(9, 8)] = 12;
    game.GoalTags[Idx(9, 8)] = 3;
    game.TagColorBox = 0x0000FF;    // red
    game.TagColorTarget = 0x00FF00; // green
    Draw();
    const QImage square = Square(9, 8);
    // Glyph pixels in the tag colour; antialiasing and font versions differ between machines, so a pixel
    // counts when every channel is near the colour.
    auto countColour = [&square](QRect area, QColor colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = square.pixelColor(x, y);
                n += std::abs(c.red() - colour.red()) <= 24 && std::abs(c.green() - colour.green()) <= 24 &&
                     std::abs(c.blue() - colour.blue()) <= 24;
            }
        return n;
    };
    const QRect topLeft(0, 0, 19, 14), bottomRight(20, 15, 19, 14);
    EXPECT_GT(countColour(topLeft, QColor(255, 0, 0)), 10);
    EXPECT_EQ(countColour(bottomRight, QColor(255, 0, 0)), 0);
    EXPECT_GT(countColour(bottomRight, QColor(0, 255, 0)), 10);
    EXPECT_EQ(countColour(topLeft, QColor(0, 255, 0)), 0);
}

TEST_F(RenderTest, StepRepaintsOnlyItsSquares)
{
    Draw();
    std::vector<QRect> changed;
    renderer.SetChangedHandler([&changed](const QRect& r) { changed.push_back(r); });
    game.Board[Idx(7, 7)] = cell::Floor;
    game.Board[Idx(8, 7)] = cell::Pusher;
    game.Board[Idx(9, 7)] = cell::Box;
    renderer.DrawBox(9, 7);
    renderer.DrawSquare(7, 7);
    renderer.DrawPusher(8, 7);
    ASSERT_EQ(changed.size(), 3u);
    for (const QRect& r : changed)
        EXPECT_EQ(r.size(), QSize(39, 29));
}

} // namespace
} // namespace quaderon::testing
