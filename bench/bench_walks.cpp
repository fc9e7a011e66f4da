// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Walks and replay as the player starts them, shown step by step (not quiet): a frontend without a clock
// runs them to their end at once, so what is measured is the model's own work per shown step.
#include "core/game.h"
#include "core/mouse_control.h"
#include "core/move_engine.h"
#include "core/null_frontend.h"
#include "levels/builtin_levels.h"
#include "levels/history.h"
#include "levels/navigation.h"
#include "open_board.h"
#include "records/replay.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <filesystem>
#include <random>
#include <string>

namespace quaderon {
namespace {

// Open floor inside a wall border, the pusher in the top left corner, one box near it.
void SetUpOpenBoard(Game& game)
{
    bench::SetUpOpenBoard(game, {1, 1}, {3, 3}, {30, 22});
    RedrawWholeBoard(game);
}

void BM_MouseWalkAcrossOpenBoard(benchmark::State& state)
{
    NullFrontend ui;
    Game game(ui);
    for (auto _ : state) {
        state.PauseTiming();
        SetUpOpenBoard(game);
        state.ResumeTiming();
        BoardMouseDown(game, 31, 23, MouseButton::Left, false, false);
        benchmark::DoNotOptimize(game.MoveCount);
    }
    if (game.PusherCol != 31 || game.PusherRow != 23)
        state.SkipWithError("the walk did not reach the clicked square");
    state.SetItemsProcessed(state.iterations() * game.MoveCount);
}
BENCHMARK(BM_MouseWalkAcrossOpenBoard)->Unit(benchmark::kMicrosecond);

void BM_BoxWalkAcrossOpenBoard(benchmark::State& state)
{
    NullFrontend ui;
    Game game(ui);
    for (auto _ : state) {
        state.PauseTiming();
        SetUpOpenBoard(game);
        state.ResumeTiming();
        BoardMouseDown(game, 3, 3, MouseButton::Left, false, false); // select the box
        BoardMouseDown(game, 30, 22, MouseButton::Left, false, false);
        benchmark::DoNotOptimize(game.MoveCount);
    }
    if (game.At(30, 22) != cell::BoxOnGoal)
        state.SkipWithError("the box walk did not reach the goal");
    state.SetItemsProcessed(state.iterations() * game.MoveCount);
}
BENCHMARK(BM_BoxWalkAcrossOpenBoard)->Unit(benchmark::kMicrosecond);

class SilentView : public ReplayView {
public:
    void ShowTransport(const TransportState&) override {}
    void ShowReplayCategory(const std::string&) override {}
};

// One long corridor: the box goes 14 squares to its goal.
const char* const CorridorLevel = "; corridor\r\n"
                                  "##################\r\n"
                                  "#@$             .#\r\n"
                                  "##################\r\n"
                                  ";\r\n";
constexpr int CorridorPushes = 14;

void BM_ReplayTickByTick(benchmark::State& state)
{
    NullFrontend ui;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quaderon-bench-replay-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    {
        HistoryRecorder recorder(folder);
        Game game(ui, &recorder);
        LoadPlayerHistory(game, folder, "");
        BuildBuiltInLevelIndex(game, CorridorLevel);
        game.LevelNumber = 1;
        StartBuiltInLevel(game, 1);
        for (int i = 0; i < CorridorPushes; ++i)
            Step(game, 'r');
        // The solve sequence wrote the solution to the history; replay reads it back.
        game.SolvedState = 0;
        game.MoveHistory.clear();
        StartBuiltInLevel(game, 1);
        SilentView view;
        Replay replay(game, view, folder);
        std::int32_t replayed = 0;
        for (auto _ : state) {
            if (!replay.Start()) {
                state.SkipWithError("nothing to replay");
                break;
            }
            while (game.MoveCount < CorridorPushes) {
                const std::int32_t before = game.MoveCount;
                replay.Tick();
                if (game.MoveCount == before)
                    break;
            }
            replayed = game.MoveCount;
            replay.Exit(ReplayExit::Eject);
        }
        if (replayed != CorridorPushes)
            state.SkipWithError("the replay stopped early");
        state.SetItemsProcessed(state.iterations() * CorridorPushes);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReplayTickByTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quaderon
