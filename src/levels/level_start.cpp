#include "levels/level_start.h"

#include "core/game.h"
#include "core/orientation.h"
#include "core/solved_display.h"
#include "core/undo.h"

namespace quaderon {

void ResetPlayForLevelStart(Game& game)
{
    // A level can arrive while the last one still shows its solved display (a drop, a hand-over).
    if (game.SolvedState)
        LeaveSolvedState(game);
    if (!game.RestartRunning)
        game.MoveHistory.clear();
    game.ImportInterrupted = 1;
    game.WalkInterrupted = 1;
    game.BoxWalkIdle = 1;
    game.LimitReached = 0;
    game.MoveCount = 0;
    game.PushCount = 0;
    ShowCounters(game);
    RefreshUndoRedoControls(game);
    ClearSelectedBox(game);
    ResetBookmarks(game);
    game.TouchedSquares.fill(0);
    SetOrientationUntransformed(game);
}

} // namespace quaderon
