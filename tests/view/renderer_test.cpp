// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/board_preparation.h"
#include "core/game.h"
#include "support/board_fixture.h"
#include "support/fake_frontend.h"
#include "view/board_renderer.h"

#include <QGuiApplication>
#include <QImage>

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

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

struct FitCase {
    int sizeMode;
    ScreenClass screen;
    QSize logical;
    double ratio;
    int w, h, plainX, plainY;
};

class FitGeometry : public ::testing::TestWithParam<FitCase> {};

// A scaled board keeps the squares' proportions, fits the grid of its size mode into the area in device
// pixels and centres it; at the plain image's own size nothing changes.
TEST_P(FitGeometry, SquaresGrowWithTheAreaAndTheBoardStaysCentred)
{
    const auto& c = GetParam();
    const QSize area = (QSizeF(c.logical) * c.ratio).toSize();
    const BoardGeometry g = BoardRenderer::FitGeometryFor(c.sizeMode, c.screen, true, true, area);
    EXPECT_EQ(g.W, c.w);
    EXPECT_EQ(g.H, c.h);
    EXPECT_EQ(g.PlainX, c.plainX);
    EXPECT_EQ(g.PlainY, c.plainY);
    EXPECT_LE(g.Columns * g.W, area.width());
    EXPECT_LE(g.Rows * g.H, area.height());
    EXPECT_GE(g.PlainX, 0);
    EXPECT_GE(g.PlainY, 0);
    // Even sizes are still shifted half a square.
    const BoardGeometry even = BoardRenderer::FitGeometryFor(c.sizeMode, c.screen, false, false, area);
    EXPECT_EQ(even.CentredX, g.PlainX + g.W / 2);
    EXPECT_EQ(even.CentredY, g.PlainY + g.H / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FitGeometry,
    ::testing::Values(
        // The plain image's size: the plain squares.
        FitCase{5, ScreenClass::Large, {741, 493}, 1.0, 39, 29, 0, 0},
        FitCase{0, ScreenClass::Large, {741, 493}, 1.0, 22, 17, 7, 34},
        // Maximized on 1920 x 1080 (client area less menu, tool bar and status row): height decides.
        FitCase{5, ScreenClass::Large, {1880, 990}, 1.0, 78, 58, 199, 2},
        FitCase{0, ScreenClass::Large, {1880, 990}, 1.0, 44, 34, 214, 70},
        // The same window on a screen of twice the density: twice the pixels.
        FitCase{5, ScreenClass::Large, {1880, 990}, 2.0, 156, 116, 398, 4},
        FitCase{5, ScreenClass::Small, {1880, 990}, 1.5, 117, 87, 298, 3},
        // A narrow window: width decides; smaller than the plain image, squares shrink.
        FitCase{5, ScreenClass::Large, {800, 1000}, 1.0, 42, 31, 1, 236},
        FitCase{5, ScreenClass::Large, {400, 300}, 1.0, 21, 15, 0, 22}));

TEST(FitGeometry, PicturesAreScaledDownFromTheNearestLargerSheet)
{
    struct Case {
        int w;
        int plainW, scale;
    };
    for (const Case& c : std::vector<Case>{{39, 39, 1},
                                           {17, 17, 1},
                                           {10, 17, 1},
                                           {40, 22, 2},
                                           {44, 22, 2},
                                           {78, 39, 2},
                                           {79, 31, 3},
                                           {117, 39, 3},
                                           {300, 39, 3}}) {
        const TileSource source = BoardRenderer::SourceFor(c.w);
        EXPECT_EQ(source.PlainW, c.plainW) << c.w;
        EXPECT_EQ(source.Scale, c.scale) << c.w;
    }
}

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

    // Every kind of square equals its tile of the large set, in a sheet drawn at `scale` (pusher frame 3).
    void ExpectSquaresFromSheet(const QImage& from, int scale) const
    {
        const auto tile = [&](int x, int y) {
            return from.copy(scale * x, scale * y, 39 * scale, 29 * scale);
        };
        // Large set, normal board: cells at x 62, walls at x 101, rows 29 apart.
        EXPECT_EQ(Square(6, 6), tile(101, 29 * 3)) << "wall in style 3";
        EXPECT_EQ(Square(9, 7), tile(62, 0)) << "floor";
        EXPECT_EQ(Square(10, 7), tile(62, 29)) << "goal";
        // A box is composed over the floor: the composition equals the whole-square box tile.
        EXPECT_EQ(Square(8, 7), tile(62, 29 * 2)) << "box";
        EXPECT_EQ(Square(9, 8), tile(62, 29 * 3)) << "box on goal";
        EXPECT_EQ(Square(7, 7), tile(62, 29 * 4)) << "pusher (frame of the cell tile)";
    }

    FakeFrontend ui;
    Game game{ui};
    BoardRenderer renderer{game, ScreenClass::Large};
    QImage sheet, background;
};

TEST_F(RenderTest, SquaresShowTheirTiles)
{
    game.PusherFrame = 3; // the frame the cell tiles show
    Draw();
    ExpectSquaresFromSheet(sheet, 1);
}

TEST_F(RenderTest, OuterSquaresAndTransparentFloorShowTheBackground)
{
    Draw();
    const QImage outside = Square(2, 2);
    EXPECT_NE(outside, Tile(101, 29 * 3));
    EXPECT_NE(outside, Tile(62, 0));
    // Transparent floor: a floor square is not painted, the background shows.
    game.Prefs.TransparentFloor = true;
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

// In a numbered level a box looks placed only on the goal of its own number: drawn as a level without
// numbered goals draws any box on a goal when the numbers match, and otherwise not.
TEST_F(RenderTest, APlusBoxLooksPlacedOnlyOnItsOwnGoal)
{
    game.PusherFrame = 3;
    game.TagsActive = 1;
    game.BoxTags[ClassicShape.Idx(9, 8)] = 2;
    const auto drawn = [this](int goal, bool mustMatch) {
        game.GoalTags[ClassicShape.Idx(9, 8)] = static_cast<std::uint8_t>(goal);
        game.TagsMustMatch = mustMatch ? 1 : 0;
        game.Board = game.StartBoard;
        Draw();
        return Square(9, 8);
    };
    for (const auto& [goal, placed] : {std::pair{3, false}, std::pair{2, true}}) {
        const QImage anyGoalCounts = drawn(goal, false);
        const QImage numbered = drawn(goal, true);
        EXPECT_EQ(numbered == anyGoalCounts, placed) << "goal " << goal;
    }
}

// A new alignment of the window's background (the window maximized) re-tiles the board's background even
// when only a repaint follows, so the bricks run on without a seam.
TEST_F(RenderTest, ANewBackgroundAlignmentRetilesOnARepaint)
{
    BackgroundAlignment first;
    first.StartX = -7;
    first.StartY = -3;
    renderer.SetAlignment(first);
    Draw();
    BackgroundAlignment second;
    second.StartX = -230;
    second.StartY = -91;
    second.WindowWidth = 1280;
    second.WindowHeight = 860;
    renderer.SetAlignment(second);
    game.BoardPrepared = false; // a repaint only
    renderer.DrawBoard();
    const QImage repainted = Square(2, 2);

    BoardRenderer fresh{game, ScreenClass::Large};
    fresh.SetTileSheet(sheet);
    fresh.SetBackground(background, false);
    fresh.SetAlignment(second);
    game.BoardPrepared = true;
    fresh.UpdateBoardGeometry();
    fresh.DrawBoard();
    EXPECT_EQ(repainted, fresh.Image().copy(fresh.SquareRect(2, 2)));
}

TEST_F(RenderTest, TagNumbersSitInOppositeCorners)
{
    game.TagsActive = 1;
    game.BoxTags[ClassicShape.Idx(9, 8)] = 12;
    game.GoalTags[ClassicShape.Idx(9, 8)] = 3;
    TagStyle style;
    style.BoxColor = 0x0000FF;    // red
    style.TargetColor = 0x00FF00; // green
    renderer.SetTagStyle(style);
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

// Median luma of the middle of a square (the crate's face, away from the goal's frame round it), and the
// share of pixels there that are dark in one square and not in the other.
struct Contrast {
    double luma = 0;
    double shape = 0;
};
Contrast MiddleContrast(const QImage& a, const QImage& b)
{
    const auto luma = [](QRgb c) { return 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c); };
    const QRect middle = a.rect().adjusted(a.width() / 5, a.height() / 5, -a.width() / 5, -a.height() / 5);
    std::vector<double> la, lb;
    int shape = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x) {
            la.push_back(luma(a.pixel(x, y)));
            lb.push_back(luma(b.pixel(x, y)));
            shape += (la.back() < 90) != (lb.back() < 90);
        }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return {std::abs(median(la) - median(lb)), 100.0 * shape / double(la.size())};
}

// Fitted boards at several sizes use the larger sheets.
class ScaledRenderTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        for (int scale : {2, 3}) {
            sheets[scale] =
                QImage(QString(":/images/tiles_%1x.png").arg(scale)).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(sheets[scale].size(), sheet.size() * scale);
            renderer.SetTileSheet(sheets[scale], scale);
        }
    }
    QImage sheets[4];
};

// Told apart without colour: a box on a goal is clearly brighter or darker in its middle and carries a
// mark of its own, at every size the board is drawn.
TEST_F(ScaledRenderTest, BoxOnGoalStandsOutByBrightnessAndShape)
{
    for (const QSize area :
         {QSize(), QSize(741, 493), QSize(1100, 700), QSize(1880, 990), QSize(3760, 1980)}) {
        renderer.SetFitArea(area, 1.0);
        game.Board = game.StartBoard;
        Draw();
        const Contrast c = MiddleContrast(Square(8, 7), Square(9, 8));
        EXPECT_GE(c.luma, 40) << "area " << area.width() << " x " << area.height();
        EXPECT_GE(c.shape, 5) << "area " << area.width() << " x " << area.height();
    }
}

// At a size that a larger sheet holds, squares are that sheet's pictures, pixel for pixel: crisp, with
// no resampling; between sizes the board is still whole.
TEST_F(ScaledRenderTest, ScaledSquaresComeFromTheMatchingSheet)
{
    game.PusherFrame = 3;
    renderer.SetFitArea(QSize(741, 493) * 2, 2.0);
    Draw();
    ASSERT_EQ(renderer.Geometry().W, 78);
    ASSERT_EQ(renderer.Image().size(), QSize(1482, 986));
    ExpectSquaresFromSheet(sheets[2], 2);

    // Back to the plain board: the plain image and squares again.
    renderer.SetFitArea(QSize(), 1.0);
    Draw();
    EXPECT_EQ(renderer.Image().size(), QSize(741, 493));
    EXPECT_EQ(Square(8, 7), Tile(62, 29 * 2));

    // An odd size: squares scaled from the next larger pictures, a floor square stays light and even.
    renderer.SetFitArea(QSize(1000, 700), 1.0);
    Draw();
    const QImage floor = Square(9, 7);
    EXPECT_EQ(floor.size(), QSize(renderer.Geometry().W, renderer.Geometry().H));
    EXPECT_GT(qGray(floor.pixel(floor.width() / 2, floor.height() / 2)), 140);
}

// The larger sheets are decoded only when a scaled board needs one, once, and give the same squares as
// sheets handed over at the start.
TEST_F(RenderTest, LargerSheetsAreLoadedWhenAScaledBoardFirstNeedsThem)
{
    std::vector<int> asked;
    renderer.SetLargerSheetSource([&asked](int scale) {
        asked.push_back(scale);
        return QImage(QString(":/images/tiles_%1x.png").arg(scale));
    });
    game.PusherFrame = 3;
    Draw();
    renderer.SetFitArea(QSize(741, 493), 1.0); // fitted, but at the plain size
    Draw();
    EXPECT_TRUE(asked.empty()) << "a board drawn at the plain size needs no larger sheet";

    renderer.SetFitArea(QSize(741, 493) * 2, 2.0);
    Draw();
    ASSERT_EQ(asked, std::vector<int>{2});
    ExpectSquaresFromSheet(QImage(":/images/tiles_2x.png").convertToFormat(QImage::Format_RGB32), 2);
    renderer.SetFitArea(QSize(741, 493), 1.0);
    Draw();
    renderer.SetFitArea(QSize(741, 493) * 2, 2.0);
    Draw();
    EXPECT_EQ(asked, std::vector<int>{2}) << "a sheet is decoded once";
}

// A window resized with the board fitted repaints without preparing the board again: the new image gets
// its background all the same, also when the board goes back to its plain size.
TEST_F(ScaledRenderTest, ANewSizeRepaintsTheBackgroundToo)
{
    Draw();
    const auto outsideIsBlack = [this] {
        const QImage outside = Square(2, 2);
        for (int y = 0; y < outside.height(); ++y)
            for (int x = 0; x < outside.width(); ++x)
                if ((outside.pixel(x, y) & 0xFFFFFFu) != 0)
                    return false;
        return true;
    };
    game.BoardPrepared = false; // a repaint only
    for (const QSize area : {QSize(1300, 900), QSize(1500, 1000), QSize()}) {
        renderer.SetFitArea(area, 1.0);
        renderer.DrawBoard();
        EXPECT_FALSE(outsideIsBlack()) << area.width() << " x " << area.height();
    }
}

// The selection marker is erased with the box's own picture, on the floor and on a goal.
TEST_F(ScaledRenderTest, ErasingTheMarkerRestoresTheBox)
{
    for (const QSize area : {QSize(), QSize(1300, 900)}) {
        renderer.SetFitArea(area, 1.0);
        game.Board = game.StartBoard;
        Draw();
        for (const QPoint box : {QPoint(8, 7), QPoint(9, 8)}) {
            const QImage before = Square(box.x(), box.y());
            game.SelectedBox = {1, box.x(), box.y()};
            renderer.DrawSelectionMarker();
            EXPECT_NE(Square(box.x(), box.y()), before);
            renderer.EraseSelectionMarker();
            game.SelectedBox.Active = false;
            EXPECT_EQ(Square(box.x(), box.y()), before) << box.x() << "," << box.y();
        }
    }
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them: 3:1 for shapes,
// 4.5:1 for text.
double Luminance(QRgb c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}
double ContrastRatio(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the middle of a square show (inside the goal's ring): a tile's flat fill.
QRgb MiddleFill(const QImage& square)
{
    const QRect middle = square.rect().adjusted(square.width() / 5, square.height() / 5, -square.width() / 5,
                                                -square.height() / 5);
    std::map<QRgb, int> counts;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            ++counts[square.pixel(x, y) | 0xFF000000u];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The high-contrast set, handed over as the window does: every sheet decoded when first needed.
class ContrastRenderTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        renderer.SetLargerSheetSource(
            [this](int scale) {
                asked.push_back(scale);
                return ContrastSheet(scale);
            },
            TileSet::Contrast);
        game.Prefs.HighContrast = true;
        game.PusherFrame = 3;
    }
    static QImage ContrastSheet(int scale)
    {
        return QImage(scale == 1 ? QString(":/images/tiles_contrast.png")
                                 : QString(":/images/tiles_contrast_%1x.png").arg(scale))
            .convertToFormat(QImage::Format_RGB32);
    }
    std::vector<int> asked;
};

// On, the board is drawn from the contrast sheet at once; the larger contrast sheets are decoded when a
// scaled board first needs them; off again, the textured set comes back at the next redraw.
TEST_F(ContrastRenderTest, TheBoardIsDrawnFromTheSheetOfTheChosenSet)
{
    game.Prefs.HighContrast = false;
    Draw();
    EXPECT_TRUE(asked.empty()) << "the contrast set is not decoded before it is chosen";
    ExpectSquaresFromSheet(sheet, 1);

    game.Prefs.HighContrast = true;
    game.BoardPrepared = false; // the menu command repaints only
    renderer.DrawBoard();
    EXPECT_EQ(renderer.ShownTileSet(), TileSet::Contrast);
    EXPECT_EQ(asked, std::vector<int>{1});
    const QImage contrast = ContrastSheet(1);
    ASSERT_FALSE(contrast.isNull());
    ASSERT_NE(contrast, sheet);
    ExpectSquaresFromSheet(contrast, 1);

    renderer.SetTileSheet(QImage(":/images/tiles_2x.png"), 2);
    renderer.SetFitArea(QSize(741, 493) * 2, 2.0);
    Draw();
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    ExpectSquaresFromSheet(ContrastSheet(2), 2);

    game.Prefs.HighContrast = false;
    Draw();
    EXPECT_EQ(renderer.ShownTileSet(), TileSet::Normal);
    ExpectSquaresFromSheet(QImage(":/images/tiles_2x.png").convertToFormat(QImage::Format_RGB32), 2);
    EXPECT_EQ(asked, (std::vector<int>{1, 2})) << "a sheet is decoded once";
}

// Kinds of square that meet on the board differ in the middle of their squares by 3:1 or more, at the
// plain size and scaled; a placed box differs from a loose one by as much.
TEST_F(ContrastRenderTest, NeighbouringKindsDifferByThreeToOne)
{
    for (const QSize area : {QSize(), QSize(1100, 700), QSize(1482, 986), QSize(3000, 2000)}) {
        SCOPED_TRACE(::testing::Message() << "area " << area.width() << " x " << area.height());
        renderer.SetFitArea(area, 1.0);
        game.Board = game.StartBoard;
        Draw();
        const QRgb wall = MiddleFill(Square(6, 6)), floor = MiddleFill(Square(9, 7));
        const QRgb goal = MiddleFill(Square(10, 7)), box = MiddleFill(Square(8, 7));
        const QRgb placed = MiddleFill(Square(9, 8)), pusher = MiddleFill(Square(7, 7));
        const struct {
            QRgb a, b;
            const char* what;
        } pairs[] = {
            {wall, floor, "wall, floor"},     {wall, goal, "wall, goal"},   {wall, pusher, "wall, pusher"},
            {wall, placed, "wall, placed"},   {goal, floor, "goal, floor"}, {box, floor, "box, floor"},
            {box, goal, "box, goal"},         {placed, box, "placed, box"}, {placed, floor, "placed, floor"},
            {pusher, floor, "pusher, floor"}, {pusher, box, "pusher, box"},
        };
        for (const auto& pair : pairs)
            EXPECT_GE(ContrastRatio(pair.a, pair.b), 3.0) << pair.what;
    }
}

// A tag's number against its tag reads at 4.5:1 or better in the contrast set, whatever colours the
// player chose for the textured set; there the player's colours stay.
TEST_F(ContrastRenderTest, TagNumbersReadAgainstTheirTags)
{
    game.TagsActive = 1;
    game.BoxTags[ClassicShape.Idx(9, 8)] = 12;
    game.GoalTags[ClassicShape.Idx(9, 8)] = 3;
    game.GoalTags[ClassicShape.Idx(10, 7)] = 4;
    TagStyle style;
    style.NumberColor = 0x707070;
    style.BoxColor = 0x808080;
    style.TargetColor = 0x909090;
    renderer.SetTagStyle(style);
    // The tag's own colour at its outer corner, and the number's: the pixel inside the tag that differs
    // most from it in luminance.
    const auto tag = [](const QImage& square, bool goalTag) {
        const QPoint corner = goalTag ? QPoint(square.width() - 4, square.height() - 4) : QPoint(3, 3);
        const QRect inside =
            goalTag ? QRect(corner - QPoint(9, 9), corner) : QRect(corner, corner + QPoint(9, 9));
        const QRgb background = square.pixel(corner);
        QRgb number = background;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (ContrastRatio(square.pixel(x, y), background) > ContrastRatio(number, background))
                    number = square.pixel(x, y);
        return std::pair{background, number};
    };
    for (const bool contrast : {false, true}) {
        SCOPED_TRACE(contrast ? "contrast" : "textured");
        game.Prefs.HighContrast = contrast;
        Draw();
        for (const auto& [square, goalTag] : {std::pair{Square(9, 8), false}, std::pair{Square(9, 8), true},
                                              std::pair{Square(10, 7), true}}) {
            const auto [background, number] = tag(square, goalTag);
            if (contrast) {
                EXPECT_GE(ContrastRatio(number, background), 4.5) << (goalTag ? "goal tag" : "box tag");
            } else {
                EXPECT_EQ(background & 0xFFFFFFu, goalTag ? 0x909090u : 0x808080u);
            }
        }
    }
}

// A dead square's mark on the contrast floor is a shape of its own, 3:1 or more against the floor.
TEST_F(ContrastRenderTest, DeadSquareMarksShowOnTheContrastFloor)
{
    game.Prefs.DeadSquares = true;
    game.DeadSquareMap[ClassicShape.Idx(7, 8)] = 1;
    for (const QSize area : {QSize(), QSize(1482, 986)}) {
        SCOPED_TRACE(::testing::Message() << "area " << area.width() << " x " << area.height());
        renderer.SetFitArea(area, 1.0);
        Draw();
        const QImage marked = Square(7, 8), plain = Square(8, 8);
        const QRgb floor = MiddleFill(plain);
        int mark = 0, clear = 0;
        for (int y = 0; y < marked.height(); ++y)
            for (int x = 0; x < marked.width(); ++x)
                if (marked.pixel(x, y) != plain.pixel(x, y)) {
                    ++mark;
                    clear += ContrastRatio(marked.pixel(x, y), floor) >= 3.0;
                }
        EXPECT_GE(mark, marked.width() * marked.height() / 25) << "big enough to see";
        EXPECT_GE(clear, mark * 9 / 10) << "of " << mark << " pixels";
    }
}

TEST_F(RenderTest, StepRepaintsOnlyItsSquares)
{
    Draw();
    std::vector<QRect> changed;
    renderer.SetChangedHandler([&changed](const QRect& r) { changed.push_back(r); });
    game.Board[ClassicShape.Idx(7, 7)] = cell::Floor;
    game.Board[ClassicShape.Idx(8, 7)] = cell::Pusher;
    game.Board[ClassicShape.Idx(9, 7)] = cell::Box;
    renderer.DrawBox(9, 7);
    renderer.DrawSquare(7, 7);
    renderer.DrawPusher(8, 7);
    ASSERT_EQ(changed.size(), 3u);
    for (const QRect& r : changed)
        EXPECT_EQ(r.size(), QSize(39, 29));
}

} // namespace
} // namespace quaderon::testing
