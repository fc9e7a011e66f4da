// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The .xht history of a level file.
#include "core/game.h"
#include "core/null_frontend.h"
#include "fuzz_input.h"
#include "levels/history.h"

namespace fs = std::filesystem;

// What the readers repair is written without flushing every input to disk.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quaderon::SetFileSyncForTesting(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quaderon;
    const fs::path folder = fuzz::WorkFolder();
    fuzz::PutFile(folder / "level.xht", fuzz::Bytes(data, size));

    NullFrontend ui;
    Game game{ui};
    game.CurrentLevelFile = (folder / "level.xsb").string();
    ReadLevelHistory(game, folder);
    ReadStoredSolution(game, folder, 0, SolutionCategory::ByMoves);
    ReadStoredSolution(game, folder, 0, SolutionCategory::ByPushes);
    ReadSolverSolution(game, folder, 0);
    return 0;
}
