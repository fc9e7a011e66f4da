// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quaderon {
class Game;

enum class SolvedButton { Geloest, Repeat, NextUnsolved };

// The solved state: captions of the three solved buttons, menus and tool bar disabled, the time in the title.
void ShowSolvedState(Game& game, int level, int moves, int pushes);
// Ends the solved state: buttons hidden, menus and tool bar enabled again.
void LeaveSolvedState(Game& game);

} // namespace quaderon
