// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "core/null_frontend.h"
#include "core/path_finding.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quaderon {
namespace {

// The whole array as open floor inside a wall border.
BoardMap OpenBigBoard()
{
    BoardMap board;
    board.fill(cell::Wall);
    for (int row = 1; row < BoardRows - 1; ++row)
        for (int col = 1; col < BoardCols - 1; ++col)
            board[Idx(col, row)] = cell::Floor;
    return board;
}

// Corridors of a fixed random maze with a third of the remaining walls knocked out, so that boxes can
// turn corners and the pusher has detours.
BoardMap MazeBoard()
{
    BoardMap board;
    board.fill(cell::Wall);
    std::mt19937 rng(11);
    std::vector<std::pair<int, int>> stack{{1, 1}};
    board[Idx(1, 1)] = cell::Floor;
    while (!stack.empty()) {
        auto [c, r] = stack.back();
        std::vector<std::pair<int, int>> next;
        for (auto [dc, dr] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}})
            if (c + dc > 0 && c + dc < BoardCols - 1 && r + dr > 0 && r + dr < BoardRows - 1 &&
                board[Idx(c + dc, r + dr)] == cell::Wall)
                next.emplace_back(c + dc, r + dr);
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        auto [nc, nr] = next[rng() % next.size()];
        board[Idx((c + nc) / 2, (r + nr) / 2)] = cell::Floor;
        board[Idx(nc, nr)] = cell::Floor;
        stack.emplace_back(nc, nr);
    }
    for (int row = 1; row < BoardRows - 1; ++row)
        for (int col = 1; col < BoardCols - 1; ++col)
            if (board[Idx(col, row)] == cell::Wall && rng() % 3 == 0)
                board[Idx(col, row)] = cell::Floor;
    return board;
}

void BM_ComputeReachMapBigBoard(benchmark::State& state)
{
    NullFrontend ui;
    Game game(ui);
    game.Board = OpenBigBoard();
    game.Board[Idx(1, 1)] = cell::Pusher;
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
    board[Idx(boxCol, boxRow)] = cell::Box;
    board[Idx(targetCol, targetRow)] = cell::Floor;
    board[Idx(pusherCol, pusherRow)] = cell::Pusher;
    std::string path;
    int found = 1;
    for (auto _ : state) {
        found = FindBoxPath(boxCol, boxRow, targetCol, targetRow, pusherCol, pusherRow, board, false, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["found"] = found == 0 ? 1 : 0;
    state.counters["letters"] = static_cast<double>(path.size());
}

// Box next to one corner, target in the opposite one: the search visits nearly every state.
void BM_FindBoxPathOpenBigBoard(benchmark::State& state)
{
    RunBoxSearch(state, OpenBigBoard(), 2, 2, BoardCols - 2, BoardRows - 2, 1, 1);
}
BENCHMARK(BM_FindBoxPathOpenBigBoard)->Unit(benchmark::kMicrosecond);

// A box that needs 55 pushes and long walks round the maze's walls.
void BM_FindBoxPathMaze(benchmark::State& state)
{
    RunBoxSearch(state, MazeBoard(), 3, 2, 1, 19, 1, 1);
}
BENCHMARK(BM_FindBoxPathMaze)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quaderon
