// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A saved position (.xbp): header and text lines, restored into a game.
#include "core/game.h"
#include "core/null_frontend.h"
#include "fuzz_input.h"
#include "levels/builtin_levels.h"
#include "records/positions.h"

#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quaderon;
    std::string_view bytes = fuzz::Bytes(data, size);
    NullFrontend ui;
    Game game{ui};
    const fs::path folder = fuzz::WorkFolder();
    game.ProgramFolder = folder.string();
    StartBuiltInLevel(game, 1);

    // A first byte of 0: the rest is the text after the header of a real position, so the text's keywords
    // are reached; else the rest is the whole file.
    std::string file;
    if (!bytes.empty() && bytes.front() == 0)
        file = EncodePositionHeader(FillPositionHeader(game));
    if (!bytes.empty())
        bytes.remove_prefix(1);
    file.append(bytes);
    fuzz::PutFile(folder / "fuzz.xbp", file);
    RestorePosition(game, folder / "fuzz.xbp");
    return 0;
}
