#include "levels/clipboard_input.h"

#include "core/game.h"
#include "core/move_engine.h"
#include "core/undo.h"
#include "levels/folder_scan.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "levels/navigation.h"

#include <filesystem>

namespace quaderon {

void ImportLevelsFromClipboard(Game& game, const std::string& text)
{
    if (game.EditMode || game.ReplayMode || text.empty())
        return;
    game.Ui().ProcessEvents();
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
    for (auto& line : SplitLines(text))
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
    if (game.EditMode || game.ReplayMode || text.empty() || game.ImportRunning)
        return;
    game.ImportRunning = 1;
    game.ImportInterrupted = 0;
    for (char c : text) {
        game.Ui().ProcessEvents();
        if (game.ImportInterrupted)
            break;
        char direction = 0;
        switch (c) {
        case 'D':
        case 'd': direction = 'd'; break;
        case 'L':
        case 'l': direction = 'l'; break;
        case 'R':
        case 'r': direction = 'r'; break;
        case 'U':
        case 'u': direction = 'u'; break;
        default: continue;
        }
        Step(game, direction);
        if (game.LimitReached)
            break;
    }
    game.ImportRunning = 0;
    game.ImportInterrupted = 0;
}

void ImportFromClipboard(Game& game, const std::string& text)
{
    if (text.find('#') != std::string::npos)
        ImportLevelsFromClipboard(game, text);
    else
        ImportMovesFromClipboard(game, text);
}

void OpenDroppedFile(Game& game, const std::string& path)
{
    if (game.EditMode || game.ReplayMode)
        return;
    if (!IsSingleLevelFileName(path) && !IsScreenFileName(path) && !IsCollectionFileName(path))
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
