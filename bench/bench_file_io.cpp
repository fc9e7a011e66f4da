// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/file_io.h"
#include "core/game.h"
#include "core/null_frontend.h"
#include "levels/builtin_levels.h"
#include "records/positions.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quaderon {
namespace {

namespace fs = std::filesystem;

// One crash-safe save of a settings-sized file; the argument is how many other files share the folder
// (a level folder), which the clean-up of leftovers has to look through.
void BM_SaveFileAtomically(benchmark::State& state)
{
    const testing::TempFolder temp("quaderon-bench-save");
    const fs::path& folder = temp.Path();
    for (int i = 0; i < state.range(0); ++i)
        std::ofstream(folder / ("level" + std::to_string(i) + ".xsb")) << "#";
    const std::string bytes(2048, 'x');
    std::string error;
    for (auto _ : state)
        if (!WriteFileAtomically(folder / "QUADERON.INI", bytes, error))
            state.SkipWithError(error.c_str());
}
BENCHMARK(BM_SaveFileAtomically)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// Reading a large collection file whole.
void BM_ReadRegularFile(benchmark::State& state)
{
    const testing::TempFolder temp("quaderon-bench-read");
    const fs::path& folder = temp.Path();
    const std::string text(static_cast<std::size_t>(state.range(0)), '#');
    std::ofstream(folder / "big.txt", std::ios::binary) << text;
    std::string bytes, error;
    for (auto _ : state)
        ReadRegularFile(folder / "big.txt", 1u << 30, bytes, error);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadRegularFile)->Arg(64 << 10)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// Restoring a position whose tag line is megabytes long: only its first characters are read.
void BM_RestorePositionWithHugeTagLine(benchmark::State& state)
{
    const testing::TempFolder temp("quaderon-bench-position");
    const fs::path& folder = temp.Path();
    NullFrontend ui;
    Game game{ui};
    game.ProgramFolder = folder.string();
    StartBuiltInLevel(game, 1);
    std::string file = EncodePositionHeader(FillPositionHeader(game)) + "\r\n1\r\n\r\n\r\n\r\n" +
                       std::string(PositionTagMark) + " ";
    for (std::size_t i = 0; file.size() < static_cast<std::size_t>(state.range(0)); ++i)
        file += "5 5 1 ";
    file += "\r\n";
    std::ofstream(folder / "huge.xbp", std::ios::binary) << file;
    for (auto _ : state)
        if (!RestorePosition(game, folder / "huge.xbp"))
            state.SkipWithError("restore failed");
}
BENCHMARK(BM_RestorePositionWithHugeTagLine)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quaderon
