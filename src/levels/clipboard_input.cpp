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

namespace {

// After a dropped or passed file: its folder is the one Next level walks through.
void AfterFileOpened(Game& game)
{
    ScanCurrentLevelFolder(game);
    for (auto name : {"mnuUndo", "tbnUndo", "tbnUndoMany"})
        game.Commands.SetEnabled(name, false);
    SetBackToBuiltInEnabled(game, true);
    game.Ui().CommandsChanged();
}

bool OpenFileAsLevel(Game& game, const std::string& path)
{
    // A file that cannot be read leaves the level in play as its source.
    const LevelSourceSnapshot before(game);
    game.CurrentLevelFile = path;
    game.ReloadMark = 1;
    bool loaded = false;
    if (IsSingleLevelFileName(path)) {
        loaded = LoadSingleLevelFile(game);
    } else {
        if (IsScreenFileName(path))
            game.ScreenFileMode = 1;
        game.CollectionPosition = 1;
        loaded = LoadFileLevel(game, 1);
    }
    if (!loaded)
        before.Restore(game);
    return loaded;
}

} // namespace

void ImportLevelsFromClipboard(Game& game, const std::string& text)
{
    if (game.EditMode || game.ReplayMode || text.empty())
        return;
    game.Ui().ProcessEvents();
    game.ClipboardLevel = 1;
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
    LoadFileLevel(game, 1);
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
    game.ClipboardLevel = 0;
    game.CustomLevel = 0;
    ClearSelectedBox(game);
    if (OpenFileAsLevel(game, path))
        AfterFileOpened(game);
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
    if (OpenFileAsLevel(game, path))
        AfterFileOpened(game);
}

} // namespace quaderon
