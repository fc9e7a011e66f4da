// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading level text: splitting a 10,000-level collection into lines, and reading its last level (the size
// check locates the level once more before the reader does).
#include "core/game.h"
#include "core/null_frontend.h"
#include "levels/level_text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace quaderon {
namespace {

std::string CollectionText(int levels)
{
    std::string text;
    for (int i = 1; i <= levels; ++i)
        text += "; " + std::to_string(i) +
                "\r\n\t#######\r\n\t#.@ $ #\r\n\t# $ . #\r\n\t#######\r\nTitle: Caf\xe9 " +
                std::to_string(i) + "\r\n\r\n";
    return text;
}

void BM_SplitCollection(benchmark::State& state)
{
    const std::string text = CollectionText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitLines(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitCollection)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadLastLevel(benchmark::State& state)
{
    const int levels = static_cast<int>(state.range(0));
    NullFrontend ui;
    Game game(ui);
    game.FileLines = SplitLines(CollectionText(levels));
    for (auto _ : state) {
        benchmark::DoNotOptimize(LevelFitsBoard(game, game.FileLines, levels));
        ReadLevel(game, levels);
        PlaceLevelRows(game);
    }
}
BENCHMARK(BM_ReadLastLevel)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quaderon
