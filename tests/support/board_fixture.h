// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace quaderon {
class Game;
}

namespace quaderon::testing {

// Puts a level given as text rows on the board of a fresh position: the board is filled with walls,
// the rows are written from (col0, row0), the usable area is the normal one unless the rows need the
// big one, the pusher is located and the counters, history and StartBoard are reset.
void SetBoard(Game& game, const std::vector<std::string>& rows, int col0 = 1, int row0 = 1);

// The usable area of the board as text rows (trailing walls kept), for readable assertions.
std::vector<std::string> BoardText(const Game& game);

} // namespace quaderon::testing
