// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/path_finding.h"

#include "core/game.h"
#include "support/board_fixture.h"
#include "support/fake_frontend.h"
#include "support/search_boards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quaderon {
namespace {

using testing::FakeFrontend;
using testing::Position;
using testing::RandomPosition;
using testing::ReplayPath;
using testing::SetBoard;

// ---------------------------------------------------------------------------------------------------------
// Reachability map

// The map over the first rows: '#' blocked, '@' the pusher, '.' unreachable, digits the step counts.
std::vector<std::string> MapRows(const Game& game, int width, int height)
{
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
        std::string line;
        for (int c = 0; c < width; ++c) {
            std::uint8_t v = game.ReachMap[ClassicShape.Idx(c, r)];
            line += v == 255   ? '#'
                    : v == 254 ? '@'
                    : v == 0   ? '.'
                    : v <= 9   ? static_cast<char>('0' + v)
                               : '+';
        }
        rows.push_back(line);
    }
    return rows;
}

TEST(ReachMap, StepCountsOnSmallBoards)
{
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"open room round a box",
         {"#####", "#@  #", "# $ #", "#   #", "#####"},
         {"#####", "#@12#", "#1#3#", "#234#", "#####"}},
        {"square shut in by boxes",
         {"#####", "#@$ #", "#  $#", "#####"},
         {"#####", "#@#.#", "#12##", "#####"}},
        {"goals are free, pusher on a goal", {"#####", "#.+.#", "#####"}, {"#####", "#1@1#", "#####"}},
        {"corner of the array without walls", {"@ ", "  "}, {"@1", "12"}},
        {"area beyond a wall", {"######", "#@# .#", "######"}, {"######", "#@#..#", "######"}},
    };
    for (const auto& tc : cases) {
        FakeFrontend ui;
        Game game(ui);
        SetBoard(game, tc.board, 0, 0);
        ComputeReachMap(game);
        int width = static_cast<int>(tc.board[0].size());
        EXPECT_EQ(MapRows(game, width, static_cast<int>(tc.board.size())), tc.expected) << tc.name;
    }
}

// One corridor winding through the whole array, entered at (0, 0): its squares in walking order.
std::vector<std::string> SerpentRows(std::vector<int>& order, const BoardShape& shape = ClassicShape)
{
    const int cols = shape.Cols, rows = shape.Rows;
    std::vector<std::string> lines(static_cast<std::size_t>(rows),
                                   std::string(static_cast<std::size_t>(cols), '#'));
    order.clear();
    for (int r = 0; r < rows; ++r) {
        auto& line = lines[static_cast<std::size_t>(r)];
        if (r % 2 == 0) {
            line = std::string(static_cast<std::size_t>(cols), ' ');
            for (int i = 0; i < cols; ++i)
                order.push_back(shape.Idx((r / 2) % 2 == 0 ? i : cols - 1 - i, r));
        } else {
            int c = (r / 2) % 2 == 0 ? cols - 1 : 0;
            line[static_cast<std::size_t>(c)] = ' ';
            order.push_back(shape.Idx(c, r));
        }
    }
    lines[0][0] = '@';
    return lines;
}

TEST(ReachMap, StopsAfterWave253)
{
    FakeFrontend ui;
    Game game(ui);
    std::vector<int> order;
    SetBoard(game, SerpentRows(order), 0, 0);
    ASSERT_GT(order.size(), 300u);
    ComputeReachMap(game);
    EXPECT_EQ(game.ReachMap[order[0]], 254);
    for (std::size_t k = 1; k < order.size(); ++k)
        ASSERT_EQ(game.ReachMap[order[k]], k <= 253 ? k : 0) << "square " << k << " of the corridor";

    // The farthest square still traces back; one further is unreachable.
    int far = order[253];
    EXPECT_EQ(TraceWalkPath(game, far % ClassicCols, far / ClassicCols).size(), 253u);
    int beyond = order[254];
    EXPECT_EQ(TraceWalkPath(game, beyond % ClassicCols, beyond / ClassicCols), "");
}

// On a board bigger than the classic one the map goes on past wave 253 (those squares all read 253), and a
// walk traces back over any distance: the largest board's corridor is more than 8,000 steps long.
TEST(ReachMap, ABigBoardReachesEverySquareAndTracesEveryWalk)
{
    FakeFrontend ui;
    Game game(ui);
    const BoardShape shape{MaxBoardCols, MaxBoardRows};
    std::vector<int> order;
    const auto rows = SerpentRows(order, shape);
    game.Shape = shape;
    game.SizeMode = 0;
    game.MaxCol = shape.Cols - 1;
    game.MaxRow = shape.Rows - 1;
    for (int r = 0; r < shape.Rows; ++r)
        for (int c = 0; c < shape.Cols; ++c) {
            std::uint8_t code = 0;
            ASSERT_TRUE(CharToCell(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], code));
            game.Board[shape.Idx(c, r)] = code;
        }
    game.PusherCol = game.PusherRow = 0;
    ASSERT_GT(order.size(), 8000u);
    ComputeReachMap(game);
    EXPECT_EQ(game.ReachMap[order[0]], 254);
    for (std::size_t k = 1; k < order.size(); ++k)
        ASSERT_EQ(game.ReachMap[order[k]], std::min<std::size_t>(k, 253))
            << "square " << k << " of the corridor";
    for (std::size_t k :
         {std::size_t{1}, std::size_t{253}, std::size_t{254}, std::size_t{4000}, order.size() - 1}) {
        const int at = order[k];
        const std::string path = TraceWalkPath(game, shape.Col(at), shape.Row(at));
        ASSERT_EQ(path.size(), k) << "square " << k;
        // The walk follows the corridor: every step lands on the next square of it.
        int col = 0, row = 0;
        for (std::size_t i = 0; i < path.size(); ++i) {
            col += path[i] == 'r' ? 1 : path[i] == 'l' ? -1 : 0;
            row += path[i] == 'd' ? 1 : path[i] == 'u' ? -1 : 0;
            ASSERT_EQ(shape.Idx(col, row), order[i + 1]) << "step " << i << " to square " << k;
        }
    }
}

// On random big boards, walls and boxes all round: the traced walk to every reachable square is as long as
// a breadth-first search says, and each of its steps goes onto free floor.
TEST(TraceWalkPath, ShortestWalksOnRandomBigBoards)
{
    std::mt19937 rng(11);
    FakeFrontend ui;
    Game game(ui);
    const BoardShape shape{70, 45};
    game.Shape = shape;
    game.SizeMode = 0;
    game.MaxCol = shape.Cols - 1;
    game.MaxRow = shape.Rows - 1;
    for (int round = 0; round < 8; ++round) {
        for (int r = 0; r < shape.Rows; ++r)
            for (int c = 0; c < shape.Cols; ++c) {
                const bool edge = c == 0 || r == 0 || c == shape.Cols - 1 || r == shape.Rows - 1;
                const unsigned roll = rng() % 100;
                game.Board[shape.Idx(c, r)] = edge || roll < 25 ? cell::Wall
                                              : roll < 35       ? cell::Box
                                                                : cell::Floor;
            }
        const int pusher = shape.Idx(35, 22);
        game.Board[pusher] = cell::Pusher;
        game.PusherCol = 35;
        game.PusherRow = 22;
        ComputeReachMap(game);
        // The distances a plain breadth-first search finds.
        std::vector<int> distance(static_cast<std::size_t>(shape.Cells()), -1);
        std::vector<int> queue{pusher};
        distance[static_cast<std::size_t>(pusher)] = 0;
        for (std::size_t k = 0; k < queue.size(); ++k) {
            const int at = queue[k];
            for (const int next : {at - 1, at + 1, at - shape.Cols, at + shape.Cols})
                if (game.Board[next] == cell::Floor && distance[static_cast<std::size_t>(next)] < 0) {
                    distance[static_cast<std::size_t>(next)] = distance[static_cast<std::size_t>(at)] + 1;
                    queue.push_back(next);
                }
        }
        int traced = 0;
        for (int i = 0; i < shape.Cells(); ++i) {
            if (i == pusher || distance[static_cast<std::size_t>(i)] < 0)
                continue;
            const std::string path = TraceWalkPath(game, shape.Col(i), shape.Row(i));
            ASSERT_EQ(static_cast<int>(path.size()), distance[static_cast<std::size_t>(i)])
                << "round " << round;
            int col = 35, row = 22;
            for (char ch : path) {
                col += ch == 'r' ? 1 : ch == 'l' ? -1 : 0;
                row += ch == 'd' ? 1 : ch == 'u' ? -1 : 0;
                ASSERT_EQ(game.Board[shape.Idx(col, row)], cell::Floor) << "round " << round << " " << path;
            }
            ASSERT_EQ(shape.Idx(col, row), i);
            ++traced;
        }
        EXPECT_GT(traced, 10) << "round " << round;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Tracing a walk back through the map

TEST(TraceWalkPath, TiesAndSquaresWithoutAPath)
{
    FakeFrontend ui;
    Game game(ui);
    SetBoard(game, {"######", "#@   #", "#    #", "#  $ #", "#$   #", "######"}, 0, 0);
    ComputeReachMap(game);
    struct Case {
        int col, row;
        const char* expected;
    } cases[] = {
        {2, 1, "r"},      {1, 2, "d"}, {2, 2, "dr"}, // left neighbour wins the tie with the one above
        {4, 4, "ddrdrr"},                            // left before above wherever both lead back
        {1, 1, ""},                                  // the pusher
        {3, 3, ""},                                  // a box
        {0, 0, ""},                                  // a wall
        {1, 5, ""},                                  // a wall
        {-1, 2, ""},      {40, 3, ""}, {2, 30, ""},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(TraceWalkPath(game, tc.col, tc.row), tc.expected) << tc.col << "," << tc.row;

    // Round a pillar: left before right, above before below.
    SetBoard(game, {"#####", "# @ #", "# # #", "#   #", "#####"}, 0, 0);
    ComputeReachMap(game);
    EXPECT_EQ(TraceWalkPath(game, 2, 3), "lddr");
    SetBoard(game, {"#####", "#   #", "#@# #", "#   #", "#####"}, 0, 0);
    ComputeReachMap(game);
    EXPECT_EQ(TraceWalkPath(game, 3, 2), "urrd");

    // A square shut in by boxes has no path.
    SetBoard(game, {"#####", "#@$ #", "#  $#", "#####"}, 0, 0);
    ComputeReachMap(game);
    EXPECT_EQ(TraceWalkPath(game, 3, 1), "");
}

TEST(TraceWalkPath, ShortestPathToEveryReachableSquareOnRandomBoards)
{
    std::mt19937 rng(7);
    FakeFrontend ui;
    Game game(ui);
    for (int round = 0; round < 60; ++round) {
        Position p = RandomPosition(rng, 33, 25, 25, 10);
        if (p.PusherCol < 0)
            continue;
        game.Board = p.Board;
        game.PusherCol = static_cast<std::uint8_t>(p.PusherCol);
        game.PusherRow = static_cast<std::uint8_t>(p.PusherRow);
        ComputeReachMap(game);
        for (int i = 0; i < ClassicShape.Cells(); ++i) {
            std::uint8_t v = game.ReachMap[i];
            if (v < 1 || v > 253)
                continue;
            std::string path = TraceWalkPath(game, i % ClassicCols, i / ClassicCols);
            ASSERT_EQ(path.size(), v);
            int end = -1;
            ASSERT_TRUE(ReplayPath(p, path, end)) << path;
            int col = p.PusherCol;
            int row = p.PusherRow;
            for (char ch : path) {
                col += ch == 'r' ? 1 : ch == 'l' ? -1 : 0;
                row += ch == 'd' ? 1 : ch == 'u' ? -1 : 0;
            }
            ASSERT_EQ(ClassicShape.Idx(col, row), i);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Straight push test

TEST(StraightPushPossible, FirstBoxInLineDecides)
{
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int col, row;
        bool expected;
    };
    const Case cases[] = {
        {"box with room up to the click", {"#######", "#@ $ .#", "#######"}, 5, 1, true},
        {"click on the square beyond the box", {"######", "#@$  #", "######"}, 3, 1, true},
        {"box then wall", {"#######", "#@$# .#", "#######"}, 5, 1, false},
        {"box then box", {"######", "#@$$ #", "######"}, 4, 1, false},
        {"wall before the box", {"######", "#@#$ #", "######"}, 4, 1, false},
        {"no box in line", {"######", "#@   #", "######"}, 4, 1, false},
        {"box beyond the clicked square", {"#######", "#@  $ #", "#######"}, 3, 1, false},
        {"wall between the box and the click", {"#######", "#@$ # #", "#######"}, 5, 1, false},
        {"only walls count behind the box", {"#######", "#@$ $ #", "#######"}, 5, 1, true},
        {"box on a goal, goal beyond", {"######", "#@*. #", "######"}, 4, 1, true},
        {"the pusher's square", {"######", "#@$  #", "######"}, 1, 1, false},
        {"not in line", {"######", "#@$  #", "#  $ #", "######"}, 4, 2, false},
        {"click outside the array", {"######", "#@$  #", "######"}, 40, 1, false},
    };
    for (const auto& tc : cases) {
        FakeFrontend ui;
        Game game(ui);
        SetBoard(game, tc.board, 0, 0);
        EXPECT_EQ(StraightPushPossible(game, tc.row, tc.col), tc.expected) << tc.name;
    }

    // A box on the last column of the array has nothing beyond it.
    FakeFrontend ui;
    Game game(ui);
    SetBoard(game, {"@ $"}, ClassicCols - 3, 0);
    EXPECT_FALSE(StraightPushPossible(game, 0, ClassicCols - 1));
    SetBoard(game, {"@$ "}, ClassicCols - 3, 0);
    EXPECT_TRUE(StraightPushPossible(game, 0, ClassicCols - 1));
}

TEST(StraightPushPossible, AllFourDirections)
{
    FakeFrontend ui;
    Game game(ui);
    SetBoard(game, {"#######", "#  .  #", "#  $  #", "#.$@$.#", "#  $  #", "#  .  #", "#######"}, 0, 0);
    EXPECT_TRUE(StraightPushPossible(game, 3, 5));  // right
    EXPECT_TRUE(StraightPushPossible(game, 3, 1));  // left
    EXPECT_TRUE(StraightPushPossible(game, 1, 3));  // up
    EXPECT_TRUE(StraightPushPossible(game, 5, 3));  // down
    EXPECT_FALSE(StraightPushPossible(game, 2, 2)); // diagonal

    // The same with a wall beyond every box.
    SetBoard(game, {"#######", "#  #  #", "#  $  #", "##$@$##", "#  $  #", "#  #  #", "#######"}, 0, 0);
    EXPECT_FALSE(StraightPushPossible(game, 3, 5));
    EXPECT_FALSE(StraightPushPossible(game, 3, 1));
    EXPECT_FALSE(StraightPushPossible(game, 1, 3));
    EXPECT_FALSE(StraightPushPossible(game, 5, 3));
}

} // namespace
} // namespace quaderon
