// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/clipboard_input.h"

#include "core/game.h"
#include "core/move_engine.h"
#include "core/orientation.h"
#include "core/paced_play.h"
#include "core/undo.h"
#include "levels/folder_scan.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "levels/level_writer.h"
#include "levels/navigation.h"
#include "levels/run_length.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace quaderon {

void ImportLevelsFromClipboard(Game& game, const std::string& text)
{
    if (game.EditMode || game.ReplayMode || text.empty())
        return;
    std::vector<std::string> lines = SplitLines(text);
    if (!DecodeLevelLines(game, lines))
        return;
    const LevelSourceSnapshot before(game);
    std::vector<std::string> previousLines = std::move(game.FileLines);
    game.ClipboardLevel = 1;
    game.CustomLevel = 0;
    game.ExternalLevel = 1;
    game.CollectionMode = 1;
    game.ReloadMark = 0;
    game.CollectionPosition = 1;
    // The first line makes sure level 1 is the first run of board rows in the text.
    game.FileLines = {"Clipboard"};
    for (auto& line : lines)
        game.FileLines.push_back(std::move(line));
    game.FileLines.emplace_back();
    game.MoveHistory.clear();
    if (!LoadFileLevel(game, 1)) {
        before.Restore(game);
        game.FileLines = std::move(previousLines);
    }
}

void ImportMovesFromClipboard(Game& game, const std::string& text)
{
    if (game.EditMode || game.ReplayMode || text.empty() || ImportUnderWay(game))
        return;
    std::string moves;
    RunLengthProblem problem;
    if (!DecodeMoveText(text, moves, problem)) {
        ShowRunLengthProblem(game, problem);
        return;
    }
    StepRun run;
    run.Kind = RunKind::Import;
    // Whether the step pushes is the board's business, not the letter's case.
    for (char c : moves)
        run.Letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    BeginRun(game, std::move(run));
}

void ImportFromClipboard(Game& game, const std::string& text)
{
    if (text.find('#') != std::string::npos)
        ImportLevelsFromClipboard(game, text);
    else
        ImportMovesFromClipboard(game, text);
}

std::string CopyMovesText(const Game& game)
{
    std::string text;
    const std::size_t played =
        std::min(game.MoveHistory.size(), static_cast<std::size_t>(std::max(0, game.MoveCount)));
    for (std::size_t i = 0; i < played; ++i)
        if (game.MoveHistory[i] != '*') // a step that changed nothing on the board
            text += MapLetter(game.Orientation, game.MoveHistory[i]);
    return text;
}

std::string CopyLevelText(const Game& game)
{
    // The level, not the position reached: its start, turned as the board is shown (as the copied moves
    // are). The editor's board is the level being made.
    BoardMap level = game.Board;
    if (!game.EditMode) {
        level = game.StartBoard;
        TransformMap(game, level, game.Orientation);
    }
    const std::vector<std::string> rows = BuildLevelText(level, game.Shape);
    if (rows.empty())
        return {};
    std::string text;
    for (const auto& row : rows)
        text += row + "\n";
    std::string title = game.LevelTitle.empty() ? game.DisplayTitle : game.LevelTitle;
    if (!title.empty() && title.front() == '\'')
        title.erase(0, 1);
    if (!title.empty())
        text += "Title: " + title + "\n";
    return text;
}

void OpenDroppedFile(Game& game, const std::string& path)
{
    if (game.EditMode || game.ReplayMode)
        return;
    if (!IsLevelFile(path))
        return;
    OpenLevelFile(game, path);
}

void OpenPassedFile(Game& game, std::string path)
{
    if (!path.empty() && path.back() == ' ')
        path.pop_back();
    // A name that is there but is no file (a FIFO, a device) is tried, so the reader says what it is.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (path.empty() || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return;
    if (game.EditMode || game.ReplayMode)
        return;
    OpenLevelFile(game, path, true);
}

} // namespace quaderon
