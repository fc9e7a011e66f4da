// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "core/null_frontend.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "levels/run_length.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quaderon {
namespace {

constexpr int CollectionLevels = 10000;

// A collection of 19 x 11 levels, each row of a level on one line joined by "|", with counts and groups.
std::string RunLengthCollection()
{
    std::string text;
    for (int n = 1; n <= CollectionLevels; ++n) {
        text += "; " + std::to_string(n) + "\r\n";
        text += "19#|#-@3-$2-.8-2(-#)|#" + std::to_string(1 + n % 9) + "-$" + std::to_string(16 - n % 9) +
                "-#|3(#4(-$.)8-#|)";
        text += "#17-#|#-3(#-)2$2.7-#|#17-#|#17-#|19#\r\nTitle: Level " + std::to_string(n) + "\r\n\r\n";
    }
    return text;
}

void BM_DecodeRunLengthCollection(benchmark::State& state)
{
    const std::vector<std::string> lines = SplitLines(RunLengthCollection());
    std::size_t rows = 0;
    for (auto _ : state) {
        std::vector<std::string> work = lines;
        RunLengthProblem problem;
        if (!ExpandRunLengthRows(work, problem))
            state.SkipWithError("the collection did not decode");
        rows = work.size();
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["lines"] = static_cast<double>(rows);
}
BENCHMARK(BM_DecodeRunLengthCollection)->Unit(benchmark::kMillisecond);

// Reading the file, decoding it and starting its last level, as "Go to level" after opening it does.
void BM_ReadRunLengthCollectionLastLevel(benchmark::State& state)
{
    const testing::TempFolder temp("quaderon-bench-rle");
    const std::filesystem::path& folder = temp.Path();
    const auto file = folder / "big.txt";
    std::ofstream(file, std::ios::binary) << RunLengthCollection();

    NullFrontend ui;
    Game game(ui);
    game.ProgramFolder = folder.string();
    for (auto _ : state) {
        game.CurrentLevelFile = file.string();
        game.ReloadMark = 1;
        if (!LoadFileLevel(game, CollectionLevels))
            state.SkipWithError("the level was not loaded");
        benchmark::DoNotOptimize(game.SourceBoard.data());
    }
    if (game.LevelCount != CollectionLevels || game.LevelTitle != "Level 10000")
        state.SkipWithError("the last level was not the one read");
}
BENCHMARK(BM_ReadRunLengthCollectionLastLevel)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quaderon
