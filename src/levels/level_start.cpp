// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/level_start.h"

#include "core/game.h"
#include "core/orientation.h"
#include "core/paced_play.h"
#include "core/solved_display.h"
#include "core/step_origins.h"
#include "core/undo.h"

namespace quaderon {

void ResetPlayForLevelStart(Game& game)
{
    // A level can arrive while the last one still shows its solved display (a drop, a hand-over).
    if (game.SolvedState)
        LeaveSolvedState(game);
    if (!game.RestartRunning) {
        game.MoveHistory.clear();
        ClearStepOrigins(game);
    }
    // Who keeps the record is decided here for every start: nobody, until a level file or clipboard text
    // finishes its start and claims it. A record can then never land on the level played before.
    game.KeepsOwnHistory = 0;
    game.FileLevelSolved = 0;
    StopImports(game);
    StopWalks(game);
    StopBoxWalk(game);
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
