// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The check of a level file named on the command line reads the file once more before the game loads
// it: compared here with the game's own reading of the same file.
#include "levels/level_files.h"
#include "ui/platform/command_line.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace quaderon {
namespace {

// A collection of `levels` small levels, written once per size.
std::string Collection(int levels)
{
    const auto path =
        std::filesystem::temp_directory_path() /
        ("quaderon-bench-" + std::to_string(::getpid()) + "-" + std::to_string(levels) + ".xsc");
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        for (int i = 1; i <= levels; ++i)
            out << "; " << i << "\r\n#######\r\n#.@ $ #\r\n# $ . #\r\n#######\r\nTitle: Level " << i
                << "\r\n\r\n";
    }
    return path.string();
}

void BM_CheckLevelFile(benchmark::State& state)
{
    const std::string path = Collection(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LevelFileProblem(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_CheckLevelFile)->Arg(10000)->Arg(500000)->Unit(benchmark::kMillisecond);

void BM_ReadLevelFile(benchmark::State& state)
{
    const std::string path = Collection(static_cast<int>(state.range(0)));
    std::vector<std::string> lines;
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLevelFileLines(path, lines, error));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadLevelFile)->Arg(10000)->Arg(500000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quaderon
