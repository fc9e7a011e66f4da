// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "core/move_engine.h"
#include "core/null_frontend.h"
#include "core/undo.h"
#include "open_board.h"

#include <benchmark/benchmark.h>

namespace quaderon {
namespace {

// The big board: open floor inside a wall border, the pusher left of one box in the middle row.
void SetUpBigBoard(Game& game)
{
    bench::SetUpOpenBoard(game, {1, 12}, {2, 12}, {20, 20});
}

// One round trip of 64 steps: push the box right across the board, walk round it, push it back.
std::string RoundTrip()
{
    return std::string(28, 'r') + "urrd" + std::string(28, 'l') + "ulld";
}

void BM_QuietStepsPlayedAndUndone(benchmark::State& state)
{
    NullFrontend ui;
    Game game(ui);
    const std::string trip = RoundTrip();
    const int rounds = static_cast<int>(state.range(0)) / static_cast<int>(trip.size());
    for (auto _ : state) {
        SetUpBigBoard(game);
        game.QuietMode = 1;
        for (int i = 0; i < rounds; ++i)
            for (char c : trip)
                Step(game, c);
        while (game.MoveCount > 0)
            UndoLast(game);
        game.QuietMode = 0;
        benchmark::DoNotOptimize(game.Board);
    }
    if (game.PushCount != 0 || static_cast<int>(game.MoveHistory.size()) != rounds * 64)
        state.SkipWithError("the round trips did not replay as planned");
    state.SetItemsProcessed(state.iterations() * rounds * 64 * 2);
}
BENCHMARK(BM_QuietStepsPlayedAndUndone)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_MillionQuietSteps(benchmark::State& state)
{
    NullFrontend ui;
    Game game(ui);
    const std::string trip = RoundTrip();
    for (auto _ : state) {
        state.PauseTiming();
        SetUpBigBoard(game);
        game.QuietMode = 1;
        game.MoveHistory.reserve(1'000'000);
        state.ResumeTiming();
        for (int i = 0; i < 1'000'000 / 64; ++i)
            for (char c : trip)
                Step(game, c);
        benchmark::DoNotOptimize(game.MoveCount);
    }
    state.SetItemsProcessed(state.iterations() * (1'000'000 / 64) * 64);
}
BENCHMARK(BM_MillionQuietSteps)->Unit(benchmark::kMillisecond);

void BM_UndoSeveralOverHundredThousandMoves(benchmark::State& state)
{
    NullFrontend ui;
    Game game(ui);
    for (auto _ : state) {
        state.PauseTiming();
        SetUpBigBoard(game);
        game.QuietMode = 1;
        for (int i = 0; i < 50'000; ++i) {
            Step(game, 'd');
            Step(game, 'u');
        }
        game.QuietMode = 0;
        state.ResumeTiming();
        UndoSeveral(game); // all walks: one run of 100,000
        benchmark::DoNotOptimize(game.MoveCount);
    }
    if (game.MoveCount != 0)
        state.SkipWithError("undo several stopped early");
}
BENCHMARK(BM_UndoSeveralOverHundredThousandMoves)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quaderon
