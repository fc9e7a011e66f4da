// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The largest board the game opens, a 128 x 128 maze with 40 boxes: the reach map after every step, the box
// path search, the dead squares of a level start, and a collection of 1,000 big levels read to its last one.
#include "big_maze.h"

#include "core/assistance.h"
#include "core/game.h"
#include "core/null_frontend.h"
#include "core/path_finding.h"
#include "levels/level_parser.h"
#include "levels/level_text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace quaderon {
namespace {

// The maze started as the game starts a level from a file.
struct BigMaze {
    NullFrontend ui;
    Game game{ui};
    BigMaze()
    {
        game.FileLines = SplitLines(bench::BigMazeText());
        game.ScreenFileMode = 1;
        ReadLevel(game, 1);
        PlaceLevelRows(game);
        StartFileLevel(game);
    }
};

void BM_BigMazeReachMap(benchmark::State& state)
{
    BigMaze maze;
    for (auto _ : state) {
        ComputeReachMap(maze.game);
        benchmark::DoNotOptimize(maze.game.ReachMap.data());
    }
    state.counters["cells"] = maze.game.Shape.Cells();
}
BENCHMARK(BM_BigMazeReachMap)->Unit(benchmark::kMicrosecond);

// A box pushed to the farthest square it can reach (chosen once, among every fourth square of the maze).
void BM_BigMazeBoxPath(benchmark::State& state)
{
    BigMaze maze;
    Game& game = maze.game;
    const BoardShape& shape = game.Shape;
    int box = -1;
    for (int i = 0; i < shape.Cells() && box < 0; ++i)
        if (game.Board[static_cast<std::size_t>(i)] == cell::Box)
            box = i;
    std::string path;
    int target = -1;
    std::size_t longest = 0;
    for (int i = 0; i < shape.Cells(); i += 4) {
        if (game.Board[static_cast<std::size_t>(i)] > cell::Goal)
            continue;
        if (FindBoxPath(shape.Col(box), shape.Row(box), shape.Col(i), shape.Row(i), game.PusherCol,
                        game.PusherRow, game.Board, shape, false, path) == 0 &&
            path.size() > longest) {
            longest = path.size();
            target = i;
        }
    }
    const int targetCol = shape.Col(target), targetRow = shape.Row(target);
    int result = 1;
    for (auto _ : state) {
        result = FindBoxPath(shape.Col(box), shape.Row(box), targetCol, targetRow, game.PusherCol,
                             game.PusherRow, game.Board, shape, false, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["found"] = result == 0 ? 1 : 0;
    state.counters["steps"] = static_cast<double>(path.size());
}
BENCHMARK(BM_BigMazeBoxPath)->Unit(benchmark::kMicrosecond);

void BM_BigMazeDeadSquares(benchmark::State& state)
{
    BigMaze maze;
    for (auto _ : state) {
        ComputeDeadSquares(maze.game);
        benchmark::DoNotOptimize(maze.game.DeadSquareMap.data());
    }
}
BENCHMARK(BM_BigMazeDeadSquares)->Unit(benchmark::kMicrosecond);

// 1,000 mazes of 128 x 128 in one collection (16 MB): the lines of the file, then the size check, the
// reading and the start of the last level.
void BM_LastOfThousandBigLevels(benchmark::State& state)
{
    std::string text;
    const std::string maze = bench::BigMazeText(8);
    for (int i = 1; i <= 1000; ++i)
        text += "; " + std::to_string(i) + "\r\n" + maze + "Title: Maze " + std::to_string(i) + "\r\n\r\n";
    NullFrontend ui;
    Game game(ui);
    const bool withSplit = state.range(0) != 0;
    game.FileLines = SplitLines(text);
    for (auto _ : state) {
        if (withSplit)
            game.FileLines = SplitLines(text);
        benchmark::DoNotOptimize(LevelFitsBoard(game, game.FileLines, 1000));
        ReadLevel(game, 1000);
        PlaceLevelRows(game);
        StartFileLevel(game);
    }
    state.counters["cols"] = game.Shape.Cols;
}
BENCHMARK(BM_LastOfThousandBigLevels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quaderon
