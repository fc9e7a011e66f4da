// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quaderon.his, its side files and a level's .xht history as found in the program folder.
#include "core/game.h"
#include "core/null_frontend.h"
#include "fuzz_input.h"
#include "levels/history.h"

#include <string>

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
    std::string_view bytes = fuzz::Bytes(data, size);
    // The first byte chooses the level whose side file gets the rest after a "|" mark.
    const int level = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.front()) % BuiltInLevelCount;
    if (!bytes.empty())
        bytes.remove_prefix(1);
    const std::size_t mark = bytes.find('|');
    fuzz::PutFile(folder / HisFileBaseName, bytes.substr(0, mark));
    fuzz::PutFile(folder / ("int" + std::to_string(level) + ".xht"),
                  mark == std::string_view::npos ? std::string_view() : bytes.substr(mark + 1));

    NullFrontend ui;
    Game game{ui};
    LoadPlayerHistory(game, folder, "");
    for (const auto category : {SolutionCategory::ByMoves, SolutionCategory::ByPushes}) {
        ReadStoredSolution(game, folder, level, category);
        ReadHistoryRecord(game, folder, level, category);
    }
    return 0;
}
