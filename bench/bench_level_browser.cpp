// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/null_frontend.h"
#include "levels/collection_index.h"
#include "levels/history.h"
#include "levels/level_text.h"
#include "records/collection_list.h"
#include "records/level_browser.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quaderon {
namespace {

namespace fs = std::filesystem;

// A folder of level files, every third one with a history file of the player.
class LevelFolder {
public:
    explicit LevelFolder(int files)
    {
        fs::create_directories(folder_.Path() / "sol_bench");
        for (int i = 0; i < files; ++i) {
            const std::string name =
                (i % 4 == 0 ? "screen." : "level") + std::to_string(i) + (i % 4 ? ".xsb" : "");
            std::ofstream(folder_.Path() / name) << "#####\r\n#@$.#\r\n#####\r\n";
            if (i % 3 == 0)
                std::ofstream(folder_.Path() / "sol_bench" / HistoryFileNameFor(name)) << "R\r\nR\r\n";
        }
    }
    std::string Path() const { return folder_.Path().string(); }

private:
    testing::TempFolder folder_{"quaderon-bench-folder"};
};

void BM_ListFolderWithSolvedCounts(benchmark::State& state)
{
    const LevelFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BrowserListing listing =
            ListLevelFolder(folder.Path(), "level5.xsb", ScanKind::LevelFiles, "sol_bench/");
        benchmark::DoNotOptimize(listing);
    }
}
BENCHMARK(BM_ListFolderWithSolvedCounts)->Arg(1000)->Unit(benchmark::kMillisecond);

// A collection of 10,000 levels with name lines and titles, as a big public collection looks.
std::vector<std::string> BigCollection()
{
    std::vector<std::string> lines;
    for (int n = 1; n <= 10000; ++n) {
        lines.push_back("; " + std::to_string(n));
        lines.insert(lines.end(), {"", "  #####", "###   #", "#.@$  #", "### $.#", "#.##$ #", "# # . ##",
                                   "#$ *$$.#", "#   .  #", "########"});
        lines.push_back("Title: Level number " + std::to_string(n));
        lines.push_back("");
    }
    return lines;
}

void BM_CollectionTitles(benchmark::State& state)
{
    const std::vector<std::string> lines = BigCollection();
    for (auto _ : state) {
        auto titles = CollectionLevelTitles(lines);
        benchmark::DoNotOptimize(titles);
    }
    state.counters["levels"] = static_cast<double>(CollectionLevelTitles(lines).size());
}
BENCHMARK(BM_CollectionTitles)->Unit(benchmark::kMillisecond);

// The rows of "go to level" for the big collection, every third level solved by the player.
void BM_GoToListOfBigCollection(benchmark::State& state)
{
    const fs::path folder = fs::temp_directory_path() / ("quaderon-bench-goto-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "sol_bench");
    NullFrontend frontend;
    Game game(frontend);
    game.FileLines = BigCollection();
    game.CurrentLevelFile = (folder / "big.txt").string();
    game.SolFolder = "sol_bench/";
    for (int n = 1; n <= 10000; n += 3)
        std::ofstream(folder / "sol_bench" / LevelHistoryFileName("big.txt", n)) << "R\r\nR\r\n";
    int solved = 0;
    for (auto _ : state) {
        CollectionList list = ListCollectionLevels(game, folder);
        solved = list.SolvedCount;
        benchmark::DoNotOptimize(list);
    }
    state.counters["solved"] = solved;
    fs::remove_all(folder);
}
BENCHMARK(BM_GoToListOfBigCollection)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quaderon
