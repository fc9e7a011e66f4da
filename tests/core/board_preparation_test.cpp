// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/board_preparation.h"
#include "support/game_fixture.h"

namespace quaderon::testing {
namespace {

// Codes of a rectangle of the board as text: '#' wall, '~' outer square, the level characters otherwise.
std::vector<std::string> Area(const Game& game, int col0, int row0, int cols, int rows)
{
    std::vector<std::string> out;
    for (int r = row0; r < row0 + rows; ++r) {
        std::string line;
        for (int c = col0; c < col0 + cols; ++c) {
            const auto code = game.Board[ClassicShape.Idx(c, r)];
            line += code == cell::Outer ? '~' : CellToChar(code);
        }
        out.push_back(line);
    }
    return out;
}

struct PrepCase {
    const char* name;
    int anzeigeart;
    std::vector<std::string> rows;     // laid out at (1, 1) on a board of floor
    std::vector<std::string> expected; // the area from (0, 0), one square larger on each side
};

class Preparation : public GameTest, public ::testing::WithParamInterface<PrepCase> {};

TEST_P(Preparation, OuterSquaresFollowTheDisplayMode)
{
    const auto& c = GetParam();
    SetBoard(game, c.rows);
    // Loaders fill the rest of the board with floor unless outer squares are drawn as walls.
    for (int r = 0; r < ClassicRows; ++r)
        for (int col = 0; col < ClassicCols; ++col)
            if (r < 1 || col < 1 || r > static_cast<int>(c.rows.size()) ||
                col > static_cast<int>(c.rows[r - 1].size()))
                game.Board[ClassicShape.Idx(col, r)] = cell::Floor;
    game.Anzeigeart = c.anzeigeart;
    PrepareBoardForDrawing(game);
    EXPECT_EQ(Area(game, 0, 0, static_cast<int>(c.expected[0].size()), static_cast<int>(c.expected.size())),
              c.expected);
    for (auto code : game.Board)
        EXPECT_LT(code, cell::ReachMark);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Preparation,
    ::testing::Values(
        // A decorative wall that touches no reachable square disappears; the open corner becomes a wall.
        PrepCase{"automatic_ring",
                 0,
                 {"#####  #", "#@$.#   ", "#####   ", "        "},
                 {"~~~~~~~~~", "~#####~~~", "~#@$.#~~~", "~#####~~~", "~~~~~~~~~"}},
        PrepCase{"automatic_diagonal_gap",
                 0,
                 {"#### ", "#@ ##", "## .#", " ####"},
                 {"~~~~~~~", "~####~~", "~#@ ##~", "~## .#~", "~~####~", "~~~~~~~"}},
        PrepCase{"outer_as_walls",
                 1,
                 {"#####  #", "#@$.#   ", "#####   "},
                 {"#########", "#########", "##@$.####", "#########", "#########"}},
        PrepCase{"as_loaded",
                 2,
                 {"#####  #", "#@$.#   ", "#####   "},
                 {"         ", " #####  #", " #@$.#   ", " #####   ", "         "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, ContentCornerAndCounts)
{
    SetBoard(game, {"#####", "#@$.#", "#####"}, 4, 3);
    PrepareBoardForDrawing(game);
    EXPECT_EQ(game.LevelLeftCol, 4);
    EXPECT_EQ(game.LevelTopRow, 3);
    EXPECT_EQ(game.OpenSquareCount, 3);
    EXPECT_EQ(game.BoxSquareCount, 1);
}

TEST_F(GameTest, BoardWithoutPusherBecomesTheEmptyBoard)
{
    SetBoard(game, {"#####", "# $.#", "#####"});
    PrepareBoardForDrawing(game);
    EXPECT_EQ(game.PusherCol, 9);
    EXPECT_EQ(game.PusherRow, 8);
    EXPECT_EQ(Area(game, 8, 7, 3, 3), (std::vector<std::string>{"###", "#@#", "###"}));
}

} // namespace
} // namespace quaderon::testing
