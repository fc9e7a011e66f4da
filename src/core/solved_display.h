// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace quaderon {
class Frontend;
class Game;

enum class SolvedButton { Geloest, Repeat, NextUnsolved };

// The solved button's caption for a level solved in so many moves and pushes.
std::string SolvedCaption(Frontend& ui, int level, int moves, int pushes);
// The solved state: the solved buttons up, menus and tool bar disabled, the time in the title.
void ShowSolvedState(Game& game);
// Ends the solved state: buttons hidden, menus and tool bar enabled again.
void LeaveSolvedState(Game& game);

} // namespace quaderon
