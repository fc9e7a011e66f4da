#include "levels/navigation.h"

#include "core/game.h"
#include "core/orientation.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"

namespace quaderon {

void RestartLevel(Game& game)
{
    if (game.RestartRunning)
        return;
    game.RestartRunning = 1;
    ClearSelectedBox(game);
    ResetBookmarks(game);
    const std::uint8_t remembered = game.Orientation;

    if (game.LevelNumber > 0) {
        game.KeptElapsedMs = game.Ui().NowMs() - game.LevelStartMs;
        StartBuiltInLevel(game, game.LevelNumber);
    } else if (game.CustomLevel || game.ClipboardLevel) {
        game.QuietMode = 1;
        while (game.MoveCount > 0) {
            const auto before = game.MoveCount;
            UndoLast(game);
            if (game.MoveCount == before)
                break;
        }
        game.QuietMode = 0;
        RedrawWholeBoard(game);
        ShowCounters(game);
    }
    game.RestartRunning = 0;

    if (!game.OrientationChanging && !game.EditMode && remembered >= 1 && remembered <= 3)
        SetOrientation(game, remembered, true);
}

} // namespace quaderon
