// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"
#include "core/deadlock.h"

#include <string>

namespace quaderon {
class Game;

// The board in play as a puzzle on the whole array (BoardCols x BoardRows), numbers included while they
// must match.
Puzzle PuzzleFromGame(const Game& game);

// Fills DeadSquareMap: 1 on every square where a box can never reach a goal.
void ComputeDeadSquares(Game& game);

// The deadlock the box at (col, row) is in; the check after a push.
DeadlockKind DeadlockAt(const Game& game, int col, int row);
// Base ID of the status-row warning for a deadlock kind; 0 for none.
int DeadlockWarningText(DeadlockKind kind);

// Replaces the redo line by a solution found from the current position (step letters as the screen
// shows the board); the player steps through it with the redo commands.
void LoadSolutionAsRedo(Game& game, const std::string& solution);

// The walk and the push that begin a solution: the letters up to and with the first push.
std::string FirstPush(const std::string& solution);

} // namespace quaderon
