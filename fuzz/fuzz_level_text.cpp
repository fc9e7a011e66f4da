// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the level text reader as the text of a level file.
#include "core/game.h"
#include "core/null_frontend.h"
#include "levels/level_text.h"
#include "levels/run_length.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quaderon::NullFrontend ui;
    quaderon::Game game{ui};
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte chooses the options the reader consults.
    if (!text.empty()) {
        const auto options = static_cast<std::uint8_t>(text.front());
        text.remove_prefix(1);
        game.Prefs.Warnings = (options & 1) != 0;
        game.Anzeigeart = options & 2 ? 1 : 0;
        game.NumberedLevels = options & 4 ? 1 : 0;
        game.ClipboardLevel = options & 8 ? 1 : 0;
        game.ScreenFileMode = options & 16 ? 1 : 0;
    }
    game.FileLines = quaderon::SplitLines(text);
    // Run-length rows are decoded as a level file's are when it is opened; a text that cannot be decoded is
    // refused there, so it is read no further here.
    quaderon::RunLengthProblem problem;
    if (!quaderon::ExpandRunLengthRows(game.FileLines, problem))
        return 0;
    game.CurrentLevelFile = "/levels/fuzz.txt";

    quaderon::ReadLevel(game, 1);
    quaderon::PlaceLevelRows(game);
    quaderon::StartFileLevel(game);
    quaderon::ReadLevel(game, 2);
    quaderon::PlaceLevelRows(game);
    quaderon::StartFileLevel(game);
    return 0;
}
