// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The folder walk behind "Next level" and the browser's lists: file names of any bytes in one folder, some
// with a history in the player's folder, listed, ordered and stepped through.
#include "core/game.h"
#include "core/null_frontend.h"
#include "fuzz_input.h"
#include "levels/folder_scan.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quaderon;
    constexpr std::size_t MaxNames = 24;
    constexpr std::size_t MaxNameBytes = 80;
    const fs::path folder = fuzz::WorkFolder() / "scan";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "sol_fuzz", ec);

    // One name a line; a name that starts with "!" also gets a history file.
    std::vector<std::string> names;
    std::string_view bytes = fuzz::Bytes(data, size);
    while (!bytes.empty() && names.size() < MaxNames) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string name(bytes.substr(0, std::min(end, MaxNameBytes)));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        const bool solved = !name.empty() && name.front() == '!';
        std::erase_if(name, [](char c) { return c == '/' || c == '\0'; });
        // A folder holds a name once.
        if (name.empty() || name == "." || name == ".." ||
            std::find(names.begin(), names.end(), name) != names.end())
            continue;
        names.push_back(name);
        fuzz::PutFile(folder / name, "#####\n#@$.#\n#####\n");
        if (solved)
            fuzz::PutFile(folder / "sol_fuzz" / HistoryFileNameFor(name), "R\r\nR\r\n");
    }

    const auto ordered = OrderLevelFileNames(names);
    if (ordered.size() != names.size() || !std::is_permutation(ordered.begin(), ordered.end(), names.begin()))
        __builtin_trap(); // ordering keeps every name once

    for (const auto kind : {ScanKind::LevelFiles, ScanKind::Collections, ScanKind::AllFiles}) {
        LevelFolderState list;
        std::vector<bool> solved;
        ScanLevelFolder(list, folder.string(), names.empty() ? "" : names.front(), kind, "sol_fuzz/",
                        &solved);
        if (solved.size() != list.LevelFileList.size() || list.SolvedFileCount < 0 ||
            list.SolvedFileCount > static_cast<int>(list.LevelFileList.size()))
            __builtin_trap();
    }

    NullFrontend ui;
    Game game{ui};
    game.SolFolder = "sol_fuzz/";
    game.CurrentLevelFile =
        names.empty() ? (folder / "none.xsb").string() : (folder / names.front()).string();
    ScanCurrentLevelFolder(game);
    for (int step : {1, -1, 1, 1})
        NextLevelFile(game, step);
    return 0;
}
