// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "core/null_frontend.h"
#include "core/path_finding.h"
#include "support/search_boards.h"

#include <benchmark/benchmark.h>

#include <string>

namespace quaderon {
namespace {

using testing::MazeRows;
using testing::OpenBigRows;
using testing::Place;

void BM_ComputeReachMapBigBoard(benchmark::State& state)
{
    NullFrontend ui;
    Game game(ui);
    game.Board = Place(OpenBigRows()).Board;
    game.Board[ClassicShape.Idx(1, 1)] = cell::Pusher;
    game.PusherCol = 1;
    game.PusherRow = 1;
    for (auto _ : state) {
        ComputeReachMap(game);
        benchmark::DoNotOptimize(game.ReachMap.data());
    }
}
BENCHMARK(BM_ComputeReachMapBigBoard);

void RunBoxSearch(benchmark::State& state, const BoardMap& start, int boxCol, int boxRow, int targetCol,
                  int targetRow, int pusherCol, int pusherRow)
{
    BoardMap board = start;
    board[ClassicShape.Idx(boxCol, boxRow)] = cell::Box;
    board[ClassicShape.Idx(targetCol, targetRow)] = cell::Floor;
    board[ClassicShape.Idx(pusherCol, pusherRow)] = cell::Pusher;
    std::string path;
    int found = 1;
    for (auto _ : state) {
        found = FindBoxPath(boxCol, boxRow, targetCol, targetRow, pusherCol, pusherRow, board, ClassicShape,
                            false, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["found"] = found == 0 ? 1 : 0;
    state.counters["letters"] = static_cast<double>(path.size());
}

// Box next to one corner, target in the opposite one: the search visits nearly every state.
void BM_FindBoxPathOpenBigBoard(benchmark::State& state)
{
    RunBoxSearch(state, Place(OpenBigRows()).Board, 2, 2, ClassicCols - 2, ClassicRows - 2, 1, 1);
}
BENCHMARK(BM_FindBoxPathOpenBigBoard)->Unit(benchmark::kMicrosecond);

// A box that needs 55 pushes and long walks round the maze's walls.
void BM_FindBoxPathMaze(benchmark::State& state)
{
    RunBoxSearch(state, Place(MazeRows(11)).Board, 3, 2, 1, 19, 1, 1);
}
BENCHMARK(BM_FindBoxPathMaze)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quaderon
