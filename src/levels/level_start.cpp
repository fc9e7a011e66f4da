#include "levels/level_start.h"

#include "core/game.h"
#include "core/undo.h"

namespace quaderon {

void ResetPlayForLevelStart(Game& game)
{
    game.MoveCount = 0;
    game.PushCount = 0;
    ShowCounters(game);
    RefreshUndoRedoControls(game);
    ClearSelectedBox(game);
    ResetBookmarks(game);
    game.TouchedSquares.fill(0);
}

} // namespace quaderon
