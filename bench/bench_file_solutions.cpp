// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starting a level whose file carries solutions: each one is decoded and replayed on a private copy of the
// level before the level is shown. A real solution of a thousand steps, and the longest a file may hold
// (a walk back and forth of four million steps, all of them legal).
#include "core/game.h"
#include "core/null_frontend.h"
#include "levels/file_solutions.h"
#include "levels/level_text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace quaderon {
namespace {

std::string LevelWithSolution(const std::string& solution)
{
    return "#########\r\n#   @ $.#\r\n#########\r\nSolution (moves/pushes)\r\n" + solution + "\r\n";
}

void StartLevel(benchmark::State& state, const std::string& text)
{
    NullFrontend ui;
    Game game(ui);
    game.FileLines = SplitLines(text);
    for (auto _ : state) {
        ReadLevel(game, 1);
        PlaceLevelRows(game);
        StartFileLevel(game);
        benchmark::DoNotOptimize(BestFileSolution(game, false));
    }
}

void BM_StartLevelWithoutSolution(benchmark::State& state)
{
    StartLevel(state, "#########\r\n#   @ $.#\r\n#########\r\n");
}
BENCHMARK(BM_StartLevelWithoutSolution)->Unit(benchmark::kMicrosecond);

void BM_StartLevelWithSolution(benchmark::State& state)
{
    // 998 walking steps back and forth, then the push: run-length coded and written out plainly.
    const std::string coded = "499(lr)rR";
    std::string plain;
    for (int i = 0; i < 499; ++i)
        plain += "lr";
    plain += "rR";
    StartLevel(state, LevelWithSolution(state.range(0) ? coded : plain));
}
BENCHMARK(BM_StartLevelWithSolution)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StartLevelWithLongestSolution(benchmark::State& state)
{
    StartLevel(state, LevelWithSolution("1999999(lr)rR"));
}
BENCHMARK(BM_StartLevelWithLongestSolution)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quaderon
